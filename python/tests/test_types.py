"""The package's type hints: it is marked as typed, and a client written
against its public surface passes a strict type check."""

import pathlib
import shutil
import subprocess
import sys

import pytest

PACKAGE = pathlib.Path(__file__).resolve().parent.parent


def test_the_package_is_marked_as_typed():
    assert (PACKAGE / "orth" / "py.typed").is_file()


def test_a_client_of_the_public_surface_passes_a_strict_type_check(tmp_path):
    pytest.importorskip("mypy")
    run = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--follow-imports=silent",
         "--cache-dir", str(tmp_path), str(PACKAGE / "tests" / "typed" / "client.py")],
        capture_output=True, text=True, cwd=PACKAGE, timeout=300,
        env={"MYPYPATH": str(PACKAGE), "PATH": "/usr/bin:/bin"})
    assert run.returncode == 0, run.stdout + run.stderr
