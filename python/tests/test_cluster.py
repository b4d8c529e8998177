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
    "notes.md": "Not a text file: mornlng is not checked.\n",
}


def make_folder(root):
    for name, text in PAGES.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def run_example(folder, out, corrected, arguments):
    environment = dict(os.environ)
    package = str(EXAMPLE.parent.parent)
    environment["PYTHONPATH"] = os.pathsep.join(
        p for p in (package, environment.get("PYTHONPATH")) if p)
    return subprocess.run(
        [sys.executable, str(EXAMPLE), str(folder), "--workers", "2", "--out", str(out),
         "--corrected", str(corrected), *arguments],
        capture_output=True, text=True, env=environment, timeout=240)


@pytest.mark.parametrize("arguments", [["--set", "report-doubled-word", "--set",
                                        "ignore-domain-names"]])
def test_a_folder_over_two_workers_matches_the_command(tmp_path, clean_home, orth_command,
                                                       arguments):
    folder = tmp_path / "pages"
    make_folder(folder)
    out = tmp_path / "findings.jsonl"
    corrected = tmp_path / "corrected"
    run = run_example(folder, out, corrected, arguments)
    assert run.returncode == 1, run.stderr
    assert "5 files checked" in run.stderr

    lines = out.read_text(encoding="utf-8").splitlines()
    records = [json.loads(line) for line in lines]
    corrections = {(r["file"], r["word"]): r.pop("correction") for r in records}

    names = sorted(n for n in PAGES if n.endswith(".txt"))
    expected = command_findings(orth_command, names, arguments, cwd=folder)
    key = lambda r: (r["file"], r["line"], r["column"])
    assert sorted(records, key=key) == sorted(expected, key=key)
    assert len(records) > 40

    assert corrections[("page1.txt", "mornlng")] == "morning"
    assert corrections[("page1.txt", "Teh")] == "The"
    assert ("page2.txt" not in {r["file"] for r in records})
    fixed = (corrected / "page1.txt").read_text(encoding="utf-8")
    assert fixed.startswith("The morning newspapers")
    assert not (corrected / "page2.txt").exists()
    # A doubled word is reported but left for the reader to mend.
    assert (corrected / "scans/page3.txt").read_text(encoding="utf-8").count("the the") == 1
