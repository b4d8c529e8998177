import json
import pathlib
import subprocess

import pytest

import orth

REPOSITORY = pathlib.Path(__file__).resolve().parent.parent.parent


def build_folder():
    """The plain build tree, where the package finds the library by itself."""
    return REPOSITORY / "build"


@pytest.fixture(scope="session")
def orth_command():
    command = build_folder() / "bin" / "orth"
    if not command.exists():
        pytest.fail(f"{command} is missing: build the tree first (cmake --build build)")
    return command


@pytest.fixture
def session():
    with orth.Session() as s:
        yield s


@pytest.fixture
def clean_home(tmp_path, monkeypatch):
    """A home without a personal lexicon, for the command's runs."""
    home = tmp_path / "home"
    home.mkdir()
    monkeypatch.setenv("HOME", str(home))
    monkeypatch.setenv("XDG_CONFIG_HOME", str(home / ".config"))
    return home


def command_findings(command, files, arguments=(), cwd=None):
    """The findings of `orth check --json` as records."""
    run = subprocess.run([str(command), "check", "--json", *arguments, *map(str, files)],
                         cwd=cwd, capture_output=True, text=True, encoding="utf-8")
    assert run.returncode in (0, 1), run.stderr
    return [json.loads(line) for line in run.stdout.splitlines()]
