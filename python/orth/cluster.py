"""Checking and correcting a folder of texts over a Dask cluster.

Each task checks one file on a worker with that worker's own session (one a
worker thread, opened on first use and kept for the worker's life), and
returns the file's findings in the form ``orth check --json`` writes them,
and the corrections of the correction layer, as ``orth correct`` makes them.
The client gathers them as they complete and writes JSON Lines: one line a
finding, as ``orth check --json`` writes it, with the layer's correction at
that place in ``"correction"`` (null when there is none sure enough).

The workers read the files themselves, so on a real cluster the folder must
be on storage every worker sees under the same path (and corrected copies are
written there too); every worker needs the orth package, the ORTH library and
the correction layer with its model files.
"""

import dataclasses
import json
import os
import pathlib
import threading

from .constants import DEFAULT_DEPTH, Option
from .correct import DEFAULT_MIN_CONFIDENCE, apply_corrections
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
    # Suggestions in the engine's order rather than the correction layer's.
    engine_order: bool = False
    # The least confidence (0 to 1) of a correction, as with orth correct.
    min_confidence: float = DEFAULT_MIN_CONFIDENCE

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


def check_file(path, label, settings, corrected_path=None):
    """Checks one file on a worker: the list of its findings as JSON records
    (with "correction"); writes the corrected text to `corrected_path` when
    given and the layer corrects something. Raises OSError for an unreadable
    file, and the layer's errors when it cannot be opened."""
    session = worker_session(settings)
    text = read_text(path, settings.encoding)
    findings = session.check_text(text, suggestions=settings.suggestions, depth=settings.depth,
                                  engine_order=settings.engine_order)
    corrections = session.corrector().text(text, settings.min_confidence)
    at = {c.offset: c.replacement for c in corrections}
    records = []
    for finding in findings:
        record = finding.as_json(label)
        record["correction"] = at.get(finding.offset)
        records.append(record)
    if corrected_path is not None and corrections:
        fixed = apply_corrections(text, corrections)
        target = pathlib.Path(corrected_path)
        target.parent.mkdir(parents=True, exist_ok=True)
        encoding = "cp1252" if settings.encoding.lower() in ("cp1252", "windows-1252") else "utf-8"
        target.write_bytes(fixed.encode(encoding, "surrogateescape"))
    return records


# How much of a file decides whether it is text.
_SNIFF_BYTES = 4096


def _element_matches(glob, g, c, pathname):
    """Whether the glob element at glob[g] (?, a [set], an escaped or a plain
    byte) matches the byte c, and the position after it."""
    first = glob[g]
    if first == 0x3F:  # ?
        return not (pathname and c == 0x2F), g + 1
    if first == 0x5B:  # [
        i = g + 1
        negated = i < len(glob) and glob[i] in (0x21, 0x5E)  # ! ^
        if negated:
            i += 1
        matched, start = False, i
        while i < len(glob) and (glob[i] != 0x5D or i == start):
            if i + 2 < len(glob) and glob[i + 1] == 0x2D and glob[i + 2] != 0x5D:
                matched = matched or glob[i] <= c <= glob[i + 2]
                i += 3
            else:
                matched = matched or glob[i] == c
                i += 1
        if i < len(glob):  # a closed set; an unclosed '[' is a plain byte
            return matched != negated and not (pathname and c == 0x2F), i + 1
    if first == 0x5C and g + 1 < len(glob):  # a backslash escapes the next byte
        g += 1
    return glob[g] == c, g + 1


def _glob(glob, text, pathname):
    """Shell-style matching of a whole name, byte by byte: '*' takes any run,
    '?' one byte, [a-z] and [!a-z] one of a set; with `pathname` none of them
    takes a '/'. A '*' that fails is widened one byte at a time."""
    g = t = 0
    star, star_text = None, 0
    while t < len(text):
        if g < len(glob) and glob[g] == 0x2A:  # *
            star, star_text = g, t
            g += 1
            continue
        if g < len(glob):
            matched, following = _element_matches(glob, g, text[t], pathname)
            if matched:
                g, t = following, t + 1
                continue
        if star is None or (pathname and text[star_text] == 0x2F):
            return False
        g, star_text = star + 1, star_text + 1
        t = star_text
    while g < len(glob) and glob[g] == 0x2A:
        g += 1
    return g == len(glob)


def glob_matches(glob, relative):
    """Whether a glob matches a file as orth check's --include and --exclude
    match: a glob with a '/' the path relative to the folder (no '*' taking a
    '/'), one without the file's name."""
    glob, relative = os.fsencode(glob), os.fsencode(relative)
    if b"/" in glob:
        return _glob(glob, relative, True)
    return _glob(glob, relative.rsplit(b"/", 1)[-1], False)


def _looks_like_text(path):
    try:
        with open(path, "rb") as file:
            return b"\0" not in file.read(_SNIFF_BYTES)
    except OSError:
        return True  # the check itself reports why it cannot be read


def text_files(folder, include=(), exclude=(), errors=None):
    """The text files of a folder as orth check DIR takes them, as (name
    relative to the folder, path) pairs: every regular file under it that
    holds no NUL byte in its first 4 KiB, taken when no `include` glob is
    given or one matches and no `exclude` glob matches (an excluded folder is
    not entered). Names beginning with '.' are passed over and links to
    folders not followed. In name order, folders depth first; a generator, so
    a folder of any size streams. A folder that cannot be read is named in
    `errors` (a list) with the reason."""

    def walk(directory, relative):
        try:
            with os.scandir(directory) as scan:
                entries = sorted(scan, key=lambda entry: entry.name)
        except OSError as error:
            if errors is not None:
                errors.append((directory, f"cannot read the folder: {error.strerror}"))
            return
        for entry in entries:
            if entry.name.startswith("."):
                continue
            inner = f"{relative}/{entry.name}" if relative else entry.name
            if any(glob_matches(g, inner) for g in exclude):
                continue
            try:
                if entry.is_dir(follow_symlinks=False):
                    yield from walk(entry.path, inner)
                    continue
                if entry.is_dir() or not entry.is_file():  # a link to a folder, a device
                    continue
            except OSError:
                continue
            if include and not any(glob_matches(g, inner) for g in include):
                continue
            if _looks_like_text(entry.path):
                yield inner, entry.path

    return walk(os.fspath(folder), "")


def check_folder(client, folder, out, *, settings=Settings(), include=(), exclude=(),
                 corrected=None, in_flight=None):
    """Checks the text files of `folder` (see text_files) on the cluster of a
    Dask `client` and writes the findings to the text stream `out` as JSON
    Lines (a file's findings in text order, files in the order they
    complete). Files are named as orth check DIR names them: the folder as
    given, then the path inside it. With `corrected` (a folder), the
    corrected copy of each file with corrections is written there under its
    name inside the folder. At most `in_flight` files (default: four a worker
    thread) are queued at once, so a folder of any size streams through.
    Returns (files checked, findings, failures as (file, message) pairs)."""
    from distributed import as_completed

    failures = []
    files = text_files(folder, include, exclude, failures)
    if in_flight is None:
        threads = sum(client.nthreads().values()) or 1
        in_flight = 4 * threads

    def submit(relative, path):
        label = path
        target = None if corrected is None else os.path.join(corrected, relative)
        future = client.submit(check_file, os.path.abspath(path), label, settings, target,
                               pure=False)
        labels[future.key] = label
        return future

    labels = {}
    pending = as_completed()
    for relative, path in files:
        pending.add(submit(relative, path))
        if pending.count() >= in_flight:
            break
    checked = found = 0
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
        following = next(files, None)
        if following is not None:
            pending.add(submit(*following))
    return checked, found, failures
