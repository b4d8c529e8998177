"""pip install ./python from the repository, offline, into a virtual
environment, over an installed copy of the library."""

import os
import pathlib
import subprocess
import sys
import venv

import pytest

from conftest import REPOSITORY, build_folder

PROBE = """
import orth, sys
with orth.Session() as session:
    print(orth.__file__)
    print(orth.library_path())
    print(orth.bundled_lexicon())
    print(session.check("recieve").result.name, session.suggest("recieve")[0].word)
    import orth.correct
    print(orth.correct.library_path(), session.corrector().word("rnorning")[0].word)
"""


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    root = tmp_path_factory.mktemp("prefix")
    subprocess.run(["cmake", "--install", str(build_folder()), "--prefix", str(root)],
                   check=True, capture_output=True)
    return root


def make_environment(tmp_path, *pip_arguments):
    environment = tmp_path / "venv"
    # The system's pip (Debian's python3-pip) serves the environment; it
    # downloads nothing, as the package's build backend needs no build tools.
    venv.create(environment, system_site_packages=True, with_pip=False)
    python = environment / "bin" / "python"
    install = subprocess.run([str(python), "-m", "pip", "install", "--no-index", "--quiet",
                              *pip_arguments, str(REPOSITORY / "python")],
                             capture_output=True, text=True, cwd=tmp_path)
    assert install.returncode == 0, install.stderr
    return environment, python


def test_pip_installs_the_package_offline_and_it_finds_the_installed_library(tmp_path, prefix):
    environment, python = make_environment(tmp_path)
    library = next(prefix.rglob("libORTH.so.0"))
    clean = {k: v for k, v in os.environ.items()
             if k not in ("PYTHONPATH", "ORTH_LIBRARY", "ORTH_LEXICON_DIR")}
    clean["LD_LIBRARY_PATH"] = str(library.parent)
    run = subprocess.run([str(python), "-c", PROBE], capture_output=True, text=True,
                         cwd=tmp_path, env=clean)
    assert run.returncode == 0, run.stderr
    module, loaded, lexicon, check, layer = run.stdout.splitlines()
    assert pathlib.Path(module).is_relative_to(environment)
    # Type checkers take the installed package's hints.
    assert (pathlib.Path(module).parent / "py.typed").is_file()
    assert pathlib.Path(loaded).resolve().parent == library.parent.resolve()
    assert pathlib.Path(lexicon) == prefix / "share" / "orth" / "en_US.clx"
    assert check == "MISSPELLED receive"
    # The correction layer beside the library, its models beside the lexicon.
    assert layer == f"{library.parent.resolve() / 'libORTHCorrect.so.0'} morning"


def test_an_editable_install_uses_the_repository_and_its_build_tree(tmp_path):
    environment, python = make_environment(tmp_path, "--editable")
    clean = {k: v for k, v in os.environ.items()
             if k not in ("PYTHONPATH", "ORTH_LIBRARY", "ORTH_LEXICON_DIR")}
    run = subprocess.run([str(python), "-c", PROBE], capture_output=True, text=True,
                         cwd=tmp_path, env=clean)
    assert run.returncode == 0, run.stderr
    module, loaded, lexicon, check, layer = run.stdout.splitlines()
    assert layer.endswith("build/correct/libORTHCorrect.so.0 morning")
    assert pathlib.Path(module) == REPOSITORY / "python" / "orth" / "__init__.py"
    assert pathlib.Path(loaded).is_relative_to(build_folder().resolve())
    assert pathlib.Path(lexicon) == build_folder().resolve() / "share" / "orth" / "en_US.clx"
    assert check == "MISSPELLED receive"


def test_the_package_names_the_missing_library(tmp_path):
    clean = dict(os.environ, ORTH_LIBRARY=str(tmp_path / "libORTH.so.0"),
                 PYTHONPATH=str(REPOSITORY / "python"))
    run = subprocess.run([sys.executable, "-c", "import orth; orth.Session()"],
                         capture_output=True, text=True, env=clean)
    assert run.returncode == 1
    assert "LibraryNotFound" in run.stderr and "ORTH_LIBRARY" in run.stderr
