"""The Dask folder check as a program: how it fails before any work, whether
Dask is installed or not."""

import os
import pathlib
import subprocess
import sys

EXAMPLE = pathlib.Path(__file__).resolve().parent.parent / "examples" / "check_folder_dask.py"


def run_example(tmp_path, arguments, without_dask=False):
    environment = dict(os.environ)
    paths = [str(EXAMPLE.parent.parent)]
    if without_dask:
        # A module that fails to import stands for Dask not being installed.
        blocker = tmp_path / "blocker"
        blocker.mkdir(exist_ok=True)
        (blocker / "distributed.py").write_text("raise ImportError('No module named distributed')\n")
        paths.insert(0, str(blocker))
    environment["PYTHONPATH"] = os.pathsep.join(paths + [environment.get("PYTHONPATH", "")])
    return subprocess.run([sys.executable, str(EXAMPLE), *arguments], capture_output=True,
                          text=True, env=environment, timeout=120)


def test_a_run_that_cannot_start_says_why_with_status_2_and_keeps_the_findings_file(tmp_path):
    folder = tmp_path / "pages"
    folder.mkdir()
    (folder / "page.txt").write_text("mornlng\n")
    out = tmp_path / "findings.jsonl"
    out.write_text("the previous run's findings\n")
    cases = [
        ([str(folder), "--out", str(out)], True, "needs Dask's distributed package"),
        ([str(folder), "--out", str(out), "--min-confidence", "5"], False, "0 to 1"),
        ([str(folder), "--out", str(out), "--set", "no-such-option"], False, "unknown option"),
    ]
    for arguments, without_dask, message in cases:
        run = run_example(tmp_path, arguments, without_dask)
        assert run.returncode == 2, (arguments, run.stderr)
        assert message in run.stderr, run.stderr
        assert "Traceback" not in run.stderr
        assert out.read_text() == "the previous run's findings\n"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["blocker", "findings.jsonl", "pages"]
