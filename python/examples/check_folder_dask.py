#!/usr/bin/env python3
"""Checks and corrects a folder of text files over a Dask cluster.

    check_folder_dask.py FOLDER [--out findings.jsonl] [--corrected DIR]
                         [--include GLOB] [--exclude GLOB]
                         [--scheduler tcp://HOST:8786 | --workers N]
                         [--set OPTION] [--unset OPTION] [--lexicon PATH]
                         [--engine-order] [--min-confidence 0.8]

Without --scheduler it starts a local cluster of N worker processes on this
machine. It takes the text files of the folder as `orth check FOLDER` does and
writes the findings as JSON Lines: one finding a line, in the form of
`orth check --json`, plus the "correction" the correction layer (OCR and
typing models) makes there, as `orth correct` does: null when none is at
least --min-confidence sure. --corrected DIR receives a corrected copy of
every file that has corrections. A summary goes to standard error. Exit
status: 0 nothing found, 1 findings, 2 a file could not be checked or the
run could not start (Dask missing, a bad argument). The findings file is
replaced only when the run ends: a run that fails leaves the previous one.
"""

import argparse
import contextlib
import os
import sys
import tempfile

import orth.cluster


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--out", default="-", help="findings file (default: standard output)")
    parser.add_argument("--corrected", help="folder for the corrected copies")
    parser.add_argument("--include", action="append", default=[], metavar="GLOB",
                        help="check only the files that match (repeatable)")
    parser.add_argument("--exclude", action="append", default=[], metavar="GLOB",
                        help="pass over the files and folders that match (repeatable)")
    parser.add_argument("--scheduler", help="address of a running Dask scheduler")
    parser.add_argument("--workers", type=int, default=2, help="local worker processes")
    parser.add_argument("--lexicon", action="append", default=[], help="a further lexicon")
    parser.add_argument("--no-default-lexicon", action="store_true")
    parser.add_argument("--set", action="append", default=[], dest="set_options")
    parser.add_argument("--unset", action="append", default=[], dest="unset_options")
    parser.add_argument("--suggestions", type=int, default=orth.cluster.JSON_PROPOSALS)
    parser.add_argument("--depth", type=int, default=orth.cluster.DEFAULT_DEPTH)
    parser.add_argument("--encoding", default="utf-8", choices=["utf-8", "cp1252"])
    parser.add_argument("--engine-order", action="store_true",
                        help="suggestions in the engine's order, not the correction layer's")
    parser.add_argument("--min-confidence", type=float,
                        default=orth.correct.DEFAULT_MIN_CONFIDENCE,
                        help="the least confidence of a correction (0 to 1, default %(default)s)")
    return parser.parse_args(argv)


@contextlib.contextmanager
def connect(arguments):
    from distributed import Client, LocalCluster
    if arguments.scheduler:
        with Client(arguments.scheduler) as client:
            yield client
        return
    with LocalCluster(n_workers=arguments.workers, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        yield client


def fail(message):
    """Status 2 with a message: 1 would read as "findings"."""
    print(f"check_folder_dask.py: {message}", file=sys.stderr)
    return 2


@contextlib.contextmanager
def findings_file(name):
    """Standard output for "-"; otherwise a new file beside `name` that takes
    its place when the run ends without an exception."""
    if name == "-":
        yield sys.stdout
        return
    folder = os.path.dirname(os.path.abspath(name))
    handle, temporary = tempfile.mkstemp(prefix=".findings-", dir=folder)
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as out:
            yield out
        os.replace(temporary, name)
    except BaseException:
        os.unlink(temporary)
        raise


def main(argv=None):
    arguments = parse_arguments(argv)
    try:
        import distributed  # noqa: F401  (needed by connect)
    except ImportError as error:
        return fail(f"needs Dask's distributed package ({error}); on Debian: "
                    "apt-get install python3-distributed")
    settings = orth.cluster.Settings(
        lexicons=tuple(arguments.lexicon), bundled=not arguments.no_default_lexicon,
        set_options=tuple(arguments.set_options), unset_options=tuple(arguments.unset_options),
        suggestions=arguments.suggestions, depth=arguments.depth, encoding=arguments.encoding,
        engine_order=arguments.engine_order,
        min_confidence=arguments.min_confidence)
    if not 0 <= settings.min_confidence <= 1:
        return fail("--min-confidence is 0 to 1")
    for name in settings.set_options + settings.unset_options:
        try:
            orth.Option.named(name)  # an unknown name fails here, not on every worker
        except ValueError as error:
            return fail(str(error))
    with contextlib.ExitStack() as stack:
        out = stack.enter_context(findings_file(arguments.out))
        client = stack.enter_context(connect(arguments))
        checked, found, failures = orth.cluster.check_folder(
            client, arguments.folder, out, settings=settings, include=arguments.include,
            exclude=arguments.exclude, corrected=arguments.corrected)
    for label, message in failures:
        print(f"{label}: {message}", file=sys.stderr)
    print(f"{checked} files checked, {found} findings, {len(failures)} failed", file=sys.stderr)
    if failures:
        return 2
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
