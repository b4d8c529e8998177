"""The Dask example: a folder checked by two worker processes gives the same
findings as orth check on one machine."""

import json
import os
import pathlib
import subprocess
import sys

import pytest

from conftest import command_findings

pytest.importorskip("distributed")

EXAMPLE = pathlib.Path(__file__).resolve().parent.parent / "examples" / "check_folder_dask.py"

PAGES = {
    "page1.txt": "Teh mornlng newspapcrs sald the well-knwon storv.\n",
    "page2.txt": "Nothing wrong here at all.\n",
    "scans/page3.txt": "The café’s terrace in Düsseldorf; naïve recieve the the end.\n",
    "scans/deep/page4.txt": "Visit www.exampel.com or mail john.smith@example.com, paris.\n",
    "scans/page5.txt": ("A longer page of text with speling errors. " * 40 + "\n") * 5,
    "notes.md": "Any text file is checked: mornlng.\n",
    ".hidden/page6.txt": "Passed over, as the command does: mornlng.\n",
}
BINARY = b"\x00\x01binary mornlng\n"


def make_folder(root):
    for name, text in PAGES.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    (root / "scans" / "image.bin").write_bytes(BINARY)


def run_example(folder, out, corrected, arguments):
    environment = dict(os.environ)
    package = str(EXAMPLE.parent.parent)
    environment["PYTHONPATH"] = os.pathsep.join(
        p for p in (package, environment.get("PYTHONPATH")) if p)
    return subprocess.run(
        [sys.executable, str(EXAMPLE), str(folder), "--workers", "2", "--out", str(out),
         "--corrected", str(corrected), *arguments],
        capture_output=True, text=True, env=environment, timeout=240)


@pytest.mark.parametrize("arguments, files", [
    ([], 6),
    (["--set", "report-doubled-word", "--unset", "ignore-domain-names", "--suggestions", "3",
      "--include", "*.txt", "--exclude", "deep", "--engine-order"], 4),
])
def test_a_folder_over_two_workers_matches_the_command(tmp_path, clean_home, orth_command,
                                                       arguments, files):
    folder = tmp_path / "pages"
    make_folder(folder)
    out = tmp_path / "findings.jsonl"
    corrected = tmp_path / "corrected"
    run = run_example(folder, out, corrected, arguments)
    assert run.returncode == 1, run.stderr
    assert f"{files} files checked" in run.stderr

    lines = out.read_text(encoding="utf-8").splitlines()
    records = [json.loads(line) for line in lines]
    corrections = {(os.path.relpath(r["file"], folder), r["word"]): r.pop("correction")
                   for r in records}

    expected = command_findings(orth_command, [folder], arguments)
    key = lambda r: (r["file"], r["line"], r["column"])
    assert sorted(records, key=key) == sorted(expected, key=key)
    assert len(records) > 40

    fixed = (corrected / "page1.txt").read_text(encoding="utf-8")
    assert fixed.startswith("The morning newspapers")
    assert corrections[("page1.txt", "mornlng")] == "morning"
    assert not (corrected / "page2.txt").exists()
    doubled = [r for r in records if "doubled-word" in r["kinds"]]
    if "report-doubled-word" in arguments:
        # A doubled word is reported but left for the reader to mend.
        assert doubled and all(corrections[(os.path.relpath(r["file"], folder), r["word"])] is None
                               for r in doubled)
        assert (corrected / "scans/page3.txt").read_text(encoding="utf-8").count("the the") == 1
    else:
        assert not doubled


@pytest.fixture(scope="module")
def client():
    from distributed import Client, LocalCluster
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as c:
        yield c


def test_each_worker_keeps_one_session_for_all_its_files(tmp_path, client):
    import io
    import orth.cluster
    folder = tmp_path / "pages"
    for i in range(12):
        (folder / f"p{i:02}.txt").parent.mkdir(exist_ok=True)
        (folder / f"p{i:02}.txt").write_text(f"Page {i}: teh mornlng.\n", encoding="utf-8")
    out = io.StringIO()
    checked, found, failures = orth.cluster.check_folder(client, folder, out, in_flight=3,
                                                         include=["p*.txt"])
    assert (checked, found, failures) == (12, 24, [])
    opened = client.run(orth.cluster.sessions_opened)
    assert len(opened) == 2 and all(n <= 1 for n in opened.values()) and sum(opened.values()) >= 1
    assert len(out.getvalue().splitlines()) == 24


def test_a_failing_file_is_reported_and_stops_only_itself(tmp_path, client):
    import io
    import orth.cluster
    folder = tmp_path / "pages"
    folder.mkdir()
    (folder / "a.txt").write_text("teh\n", encoding="utf-8")
    (folder / "b.txt").write_bytes(b"\xff\xfe not UTF-8 but still read: mornlng\n")
    settings = orth.cluster.Settings(lexicons=(str(tmp_path / "missing.lex"),))
    checked, found, failures = orth.cluster.check_folder(client, folder, io.StringIO(),
                                                         settings=settings)
    assert checked == 0
    assert sorted(os.path.basename(label) for label, _ in failures) == ["a.txt", "b.txt"]
    assert all("KODA_ERR_OPEN_FAILED" in message for _, message in failures)
    checked, found, failures = orth.cluster.check_folder(client, folder, io.StringIO())
    assert (checked, failures) == (2, []) and found >= 2


def test_a_windows_1252_file_is_read_and_corrected_in_its_own_encoding(tmp_path, clean_home,
                                                                      orth_command):
    import orth.cluster
    page = tmp_path / "page.txt"
    # 0x81 is undefined in Windows-1252: it holds no word and comes back as it was.
    page.write_bytes("Düsseldorf’s mornlng café ".encode("cp1252") + b"\x81 na\xefve.\n")
    # A low threshold: the correction is here to show the encoding kept.
    settings = orth.cluster.Settings(encoding="cp1252", min_confidence=0.3)
    corrected = tmp_path / "fixed.txt"
    records = orth.cluster.check_file(str(page), "page.txt", settings, str(corrected))
    for record in records:
        del record["correction"]
    expected = command_findings(orth_command, ["page.txt"], ["--encoding", "cp1252"],
                                cwd=tmp_path)
    assert records == expected and [r["word"] for r in records] == ["mornlng", "naïve"]
    assert corrected.read_bytes() == "Düsseldorf’s morning café ".encode("cp1252") \
        + b"\x81 naive.\n"


@pytest.mark.parametrize("glob, name, matches", [
    ("*.txt", "scans/page3.txt", True),        # a glob without '/' meets the name
    ("scans/*.txt", "scans/page3.txt", True),
    ("scans/*.txt", "scans/deep/page4.txt", False),  # '*' takes no '/' in a path glob
    ("scans/*/*.txt", "scans/deep/page4.txt", True),
    ("p?ge[0-9].txt", "page3.txt", True),
    ("page[!3].txt", "page3.txt", False),
    ("page[^3].txt", "page4.txt", True),
    ("\\*.txt", "*.txt", True),
    ("\\*.txt", "a.txt", False),
    ("[.txt", "[.txt", True),                  # an unclosed '[' is itself
    ("café*", "café.txt", True),
    ("deep", "scans/deep", True),
])
def test_globs_match_as_the_command_matches_them(glob, name, matches):
    import orth.cluster
    assert orth.cluster.glob_matches(glob, name) is matches


def test_the_correction_layer_corrects_the_folder(tmp_path, client):
    import io
    import orth.cluster
    folder = tmp_path / "pages"
    folder.mkdir()
    (folder / "a.txt").write_text("Tbe rnorning newspapcrs sald.\n", encoding="utf-8")
    (folder / "b.txt").write_text("Nothing to mend.\n", encoding="utf-8")
    out = io.StringIO()
    settings = orth.cluster.Settings()
    checked, found, failures = orth.cluster.check_folder(client, folder, out, settings=settings,
                                                         corrected=tmp_path / "fixed")
    assert (checked, failures) == (2, [])
    records = [json.loads(line) for line in out.getvalue().splitlines()]
    assert {r["word"]: r["correction"] for r in records}["rnorning"] == "morning"
    assert (tmp_path / "fixed" / "a.txt").read_text(encoding="utf-8").startswith("The morning")
    assert not (tmp_path / "fixed" / "b.txt").exists()
