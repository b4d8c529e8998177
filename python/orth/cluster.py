"""Checking and correcting a folder of texts over a Dask cluster.

Each task checks one file on a worker with that worker's own session (one a
worker thread, opened on first use and kept for the worker's life), and
returns the file's findings in the form ``orth check --json`` writes them,
plus the corrected text when asked. The client gathers them as they complete
and writes JSON Lines: one line a finding, as ``orth check --json`` writes
it, with the word chosen as its correction in ``"correction"``.

The workers read the files themselves, so on a real cluster the folder must
be on storage every worker sees under the same path (and corrected copies are
written there too); every worker needs the orth package and the ORTH library.
"""

import dataclasses
import json
import os
import pathlib
import threading

from .constants import DEFAULT_DEPTH, Check, Option
from .session import Session

# Proposals a finding gets, as with orth check --json.
JSON_PROPOSALS = 5


# The options the orth command turns on by itself: addresses, URLs and paths
# are words of their own, never checked in pieces.
COMMAND_OPTIONS = ("ignore-domain-names",)


@dataclasses.dataclass(frozen=True)
class Settings:
    """What a worker's session is opened with, as the orth command opens its
    own: its options (COMMAND_OPTIONS) on, then ``set_options`` on and
    ``unset_options`` off (option names as the command spells them,
    ``"report-doubled-word"``), so that the same settings give the same
    findings as ``orth check`` with the same --set and --unset."""

    lexicons: tuple = ()
    bundled: bool = True
    set_options: tuple = ()
    unset_options: tuple = ()
    suggestions: int = JSON_PROPOSALS
    depth: int = DEFAULT_DEPTH
    encoding: str = "utf-8"

    def open_session(self):
        options = {name: True for name in COMMAND_OPTIONS + tuple(self.set_options)}
        options.update({name: False for name in self.unset_options})
        return Session(self.lexicons, bundled=self.bundled,
                       options={Option.named(n): v for n, v in options.items()})


_local = threading.local()
_opened = 0
_opened_lock = threading.Lock()


def worker_session(settings):
    """This worker thread's session for the settings, opened on first use."""
    global _opened
    sessions = getattr(_local, "sessions", None)
    if sessions is None:
        sessions = _local.sessions = {}
    session = sessions.get(settings)
    if session is None:
        session = sessions[settings] = settings.open_session()
        with _opened_lock:
            _opened += 1
    return session


def sessions_opened():
    """How many sessions this process has opened for tasks (for a look at
    the workers with ``client.run(orth.cluster.sessions_opened)``)."""
    return _opened


def read_text(path, encoding):
    """A file's text. As the command does, a byte that is not valid UTF-8
    counts as one character (it can hold no word)."""
    data = pathlib.Path(path).read_bytes()
    if encoding.lower() in ("cp1252", "windows-1252"):
        return data.decode("cp1252", errors="surrogateescape")
    return data.decode("utf-8", errors="surrogateescape")


def choose_correction(finding):
    """The word that takes a finding's place: the engine's replacement when it
    has one, else the suggestion with the highest score (the first of equals);
    None for a doubled word or a finding without proposals."""
    if not finding.result & ~Check.DOUBLED_WORD:
        return None
    if finding.replacement is not None:
        return finding.replacement
    best = None
    for proposal in finding.proposals:
        if best is None or proposal.score > best.score:
            best = proposal
    return best.word if best is not None else None


def corrected_text(text, findings):
    """The text with each finding's correction in the word's place."""
    pieces = []
    end = len(text)
    for finding, correction in sorted(findings, key=lambda pair: pair[0].offset, reverse=True):
        if correction is None:
            continue
        stop = finding.offset + len(finding.word)
        if stop > end:
            continue
        pieces.append(text[stop:end])
        pieces.append(correction)
        end = finding.offset
    pieces.append(text[:end])
    return "".join(reversed(pieces))


def check_file(path, label, settings, corrected_path=None):
    """Checks one file on a worker: the list of its findings as JSON records
    (with "correction"); writes the corrected text to `corrected_path` when
    given and the file has corrections. Raises OSError for an unreadable file."""
    session = worker_session(settings)
    text = read_text(path, settings.encoding)
    findings = [(f, choose_correction(f)) for f in
                session.check_text(text, suggestions=settings.suggestions, depth=settings.depth)]
    records = []
    for finding, correction in findings:
        record = finding.as_json(label)
        record["correction"] = correction
        records.append(record)
    if corrected_path is not None and any(c is not None for _, c in findings):
        target = pathlib.Path(corrected_path)
        target.parent.mkdir(parents=True, exist_ok=True)
        encoding = "cp1252" if settings.encoding.lower() in ("cp1252", "windows-1252") else "utf-8"
        target.write_bytes(corrected_text(text, findings).encode(encoding, "surrogateescape"))
    return records


def text_files(folder, pattern="**/*.txt"):
    """The files of a folder matching a glob pattern, in path order."""
    root = pathlib.Path(folder)
    return sorted(p for p in root.glob(pattern) if p.is_file())


def check_folder(client, folder, out, *, settings=Settings(), pattern="**/*.txt",
                 corrected=None, in_flight=None):
    """Checks every matching file of `folder` on the cluster of a Dask
    `client` and writes the findings to the text stream `out` as JSON Lines
    (a file's findings in text order, files in the order they complete).
    Files are named relative to the folder. With `corrected` (a folder), the
    corrected copy of each file with corrections is written there under the
    same relative name. At most `in_flight` files (default: four a worker
    thread) are queued at once, so a folder of any size streams through.
    Returns (files checked, findings, failures as (file, message) pairs)."""
    from distributed import as_completed

    root = pathlib.Path(folder).resolve()
    files = iter(text_files(root, pattern))
    if in_flight is None:
        threads = sum(client.nthreads().values()) or 1
        in_flight = 4 * threads

    def submit(path):
        label = path.relative_to(root).as_posix()
        target = None if corrected is None else os.path.join(corrected, label)
        future = client.submit(check_file, str(path), label, settings, target, pure=False)
        labels[future.key] = label
        return future

    labels = {}
    pending = as_completed()
    for path in files:
        pending.add(submit(path))
        if pending.count() >= in_flight:
            break
    checked = found = 0
    failures = []
    for future in pending:
        try:
            records = future.result()
        except Exception as error:  # an unreadable file stops only itself
            failures.append((labels[future.key], str(error)))
        else:
            checked += 1
            for record in records:
                out.write(json.dumps(record, ensure_ascii=False) + "\n")
            found += len(records)
        labels.pop(future.key, None)
        future.release()
        next_path = next(files, None)
        if next_path is not None:
            pending.add(submit(next_path))
    return checked, found, failures
