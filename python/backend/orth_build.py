"""The package's build backend: makes the wheel (and a source archive) with
nothing but the standard library, so that ``pip install ./python`` works on a
machine that cannot download build tools.

The package is pure Python (it loads the ORTH library at run time), so the
wheel is ``py3-none-any``: the files of ``orth/`` plus the metadata. An
editable install (``pip install -e ./python``) gets a wheel holding only a
``.pth`` file that puts this folder on ``sys.path``.
"""

import base64
import hashlib
import io
import os
import pathlib
import re
import tarfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
NAME = "orth"
SUMMARY = "Spelling checking over the ORTH library"
REQUIRES_PYTHON = ">=3.9"
TAG = "py3-none-any"


def _version():
    text = (ROOT / NAME / "__init__.py").read_text(encoding="utf-8")
    match = re.search(r'^__version__ = "([^"]+)"', text, re.MULTILINE)
    if match is None:
        raise RuntimeError("orth/__init__.py does not set __version__")
    return match.group(1)


def _metadata():
    readme = ROOT / "README.md"
    lines = [
        "Metadata-Version: 2.1",
        f"Name: {NAME}",
        f"Version: {_version()}",
        f"Summary: {SUMMARY}",
        f"Requires-Python: {REQUIRES_PYTHON}",
        "Description-Content-Type: text/markdown",
        "",
    ]
    body = readme.read_text(encoding="utf-8") if readme.exists() else ""
    return ("\n".join(lines) + "\n" + body).encode("utf-8")


def _wheel_file():
    return (f"Wheel-Version: 1.0\nGenerator: {NAME} build backend\n"
            f"Root-Is-Purelib: true\nTag: {TAG}\n").encode("utf-8")


def _sources():
    # py.typed tells type checkers that the package's hints are to be used.
    paths = list((ROOT / NAME).rglob("*.py")) + [ROOT / NAME / "py.typed"]
    for path in sorted(paths):
        yield path.relative_to(ROOT).as_posix(), path.read_bytes()


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def _write_wheel(wheel_directory, files):
    version = _version()
    dist_info = f"{NAME}-{version}.dist-info"
    files = list(files) + [(f"{dist_info}/METADATA", _metadata()),
                           (f"{dist_info}/WHEEL", _wheel_file())]
    record = [_record_line(name, data) for name, data in files] + [f"{dist_info}/RECORD,,"]
    files.append((f"{dist_info}/RECORD", ("\n".join(record) + "\n").encode("utf-8")))
    wheel_name = f"{NAME}-{version}-{TAG}.whl"
    with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w",
                         zipfile.ZIP_DEFLATED) as wheel:
        for name, data in files:
            # A fixed time stamp: the same sources give the same wheel.
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(info, data)
    return wheel_name


def _write_metadata(metadata_directory):
    dist_info = f"{NAME}-{_version()}.dist-info"
    folder = pathlib.Path(metadata_directory) / dist_info
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "METADATA").write_bytes(_metadata())
    (folder / "WHEEL").write_bytes(_wheel_file())
    return dist_info


# PEP 517 hooks.

def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def get_requires_for_build_editable(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    return _write_metadata(metadata_directory)


def prepare_metadata_for_build_editable(metadata_directory, config_settings=None):
    return _write_metadata(metadata_directory)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    return _write_wheel(wheel_directory, _sources())


def build_editable(wheel_directory, config_settings=None, metadata_directory=None):
    return _write_wheel(wheel_directory, [(f"{NAME}.pth", f"{ROOT}\n".encode("utf-8"))])


def build_sdist(sdist_directory, config_settings=None):
    base = f"{NAME}-{_version()}"
    members = [("pyproject.toml", (ROOT / "pyproject.toml").read_bytes()),
               ("backend/orth_build.py", pathlib.Path(__file__).read_bytes()),
               ("PKG-INFO", _metadata())]
    if (ROOT / "README.md").exists():
        members.append(("README.md", (ROOT / "README.md").read_bytes()))
    members += list(_sources())
    archive = f"{base}.tar.gz"
    with tarfile.open(os.path.join(sdist_directory, archive), "w:gz", format=tarfile.PAX_FORMAT) \
            as tar:
        for name, data in members:
            info = tarfile.TarInfo(f"{base}/{name}")
            info.size = len(data)
            info.mode = 0o644
            tar.addfile(info, io.BytesIO(data))
    return archive
