"""Finding and loading the ORTH shared library and the bundled lexicon.

The library is looked for, in this order:

1. the file named by the environment variable ``ORTH_LIBRARY``;
2. the build tree of the repository this package lies in
   (``build/exports/libORTH.so.0`` beside ``python/``), so that the package
   works straight from a checkout after ``cmake --build build``;
3. the system's loader (``libORTH.so.0`` on ``LD_LIBRARY_PATH`` or in the
   ``ldconfig`` cache, e.g. after ``cmake --install build --prefix /usr/local``).

The text library ``libORTHText.so.0`` (the engine's word rules and suggestion
score, include/orth_text.h) is looked for by ``ORTH_TEXT_LIBRARY``, then in the
same build tree folder, then beside the loaded ORTH library, then by the
system's loader.

The bundled English lexicon ``en_US.clx`` is looked for in the folder named by
``ORTH_LEXICON_DIR``, then in ``share/orth`` of the prefix the loaded library
belongs to (``<prefix>/lib/../share/orth``, which is also ``build/share/orth``
for the build tree). The other languages' lexicons (``de_DE.clx`` ...) lie
there too, each with its language defaults (``de_DE.defaults``).
"""

import ctypes
import os
import pathlib
import threading

LIBRARY_ENV = "ORTH_LIBRARY"
LEXICON_DIR_ENV = "ORTH_LEXICON_DIR"
SONAME = "libORTH.so.0"
TEXT_LIBRARY_ENV = "ORTH_TEXT_LIBRARY"
TEXT_SONAME = "libORTHText.so.0"
BUNDLED_LEXICON = "en_US.clx"

_REPOSITORY = pathlib.Path(__file__).resolve().parent.parent.parent

_i16 = ctypes.c_int16
_i32 = ctypes.c_int32
_u16 = ctypes.c_uint16
_u32 = ctypes.c_uint32
_text = ctypes.c_char_p

# The ten exports: (name, result type, argument types).
_PROTOTYPES = (
    ("ORTH_AddToLex", _i16, (_i16, _i16, _text, _u16, _text)),
    ("ORTH_CheckWord", _i16, (_i16, _text, ctypes.c_char_p, _i16)),
    ("ORTH_CloseLex", _i16, (_i16, _i16)),
    ("ORTH_CloseSession", _i16, (_i16,)),
    ("ORTH_CreateLex", _i16, (_i16, _text, _u16)),
    ("ORTH_GetOption", _i32, (_i16, _u32)),
    ("ORTH_OpenLex", _i16, (_i16, _text)),
    ("ORTH_OpenSession", _i16, ()),
    ("ORTH_SetOption", _i32, (_i16, _u32, _u32)),
    ("ORTH_Suggest", _i16, (_i16, _text, ctypes.c_char_p, _i32, _i16,
                            ctypes.POINTER(_i16), ctypes.POINTER(_u16))),
)

_i32_out = ctypes.POINTER(_i32)
# The text library's functions.
_TEXT_PROTOTYPES = (
    ("OrthTextWord", _i32, (_text, _i32, _i32, _u32, _i32_out)),
    ("OrthTextNextWord", _i32, (_text, _i32, _i32, _u32)),
    ("OrthTextPreviousWord", _i32, (_text, _i32, _i32, _u32, _i32_out)),
    ("OrthTextJoinedWord", _i32, (_text, _i32, _i32, _i32_out)),
    ("OrthTextIgnoresWord", _i32, (_text, _u32)),
    ("OrthTextWordPart", _i32, (_text, _u32, _i32_out)),
    ("OrthTextSuggestScore", _u16, (_text, _text)),
)

_lock = threading.Lock()
_loaded = None
_text_loaded = None


class LibraryNotFound(OSError):
    """The ORTH shared library could not be found or loaded."""


def _candidates():
    named = os.environ.get(LIBRARY_ENV)
    if named:
        return [named]
    found = []
    build_tree = _REPOSITORY / "build" / "exports" / SONAME
    if build_tree.exists():
        found.append(str(build_tree))
    found.append(SONAME)
    return found


def _text_candidates():
    named = os.environ.get(TEXT_LIBRARY_ENV)
    if named:
        return [named]
    found = []
    build_tree = _REPOSITORY / "build" / "exports" / TEXT_SONAME
    if build_tree.exists():
        found.append(str(build_tree))
    engine = library_path()
    if engine is not None and (engine.parent / TEXT_SONAME).exists():
        found.append(str(engine.parent / TEXT_SONAME))
    found.append(TEXT_SONAME)
    return found


def _declare(library, prototypes=_PROTOTYPES):
    for name, result, arguments in prototypes:
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


def library():
    """The loaded ORTH library (loaded once, on first use)."""
    global _loaded
    with _lock:
        if _loaded is None:
            tried = []
            for candidate in _candidates():
                try:
                    _loaded = _declare(ctypes.CDLL(candidate))
                    break
                except OSError as error:
                    tried.append(f"{candidate}: {error}")
            else:
                raise LibraryNotFound(
                    "cannot load the ORTH library; set ORTH_LIBRARY to the path of "
                    f"{SONAME}, or install it where the loader finds it ("
                    + "; ".join(tried) + ")")
        return _loaded


def text_library():
    """The loaded text library (loaded once, on first use, after the ORTH
    library)."""
    global _text_loaded
    if _text_loaded is not None:
        return _text_loaded
    # Finding the candidates loads the ORTH library, which takes the lock itself.
    candidates = _text_candidates()
    with _lock:
        if _text_loaded is None:
            tried = []
            for candidate in candidates:
                try:
                    _text_loaded = _declare(ctypes.CDLL(candidate), _TEXT_PROTOTYPES)
                    break
                except OSError as error:
                    tried.append(f"{candidate}: {error}")
            else:
                raise LibraryNotFound(
                    f"cannot load the text library; set {TEXT_LIBRARY_ENV} to the path of "
                    f"{TEXT_SONAME} (" + "; ".join(tried) + ")")
        return _text_loaded


class _DlInfo(ctypes.Structure):
    _fields_ = [("dli_fname", ctypes.c_char_p), ("dli_fbase", ctypes.c_void_p),
                ("dli_sname", ctypes.c_char_p), ("dli_saddr", ctypes.c_void_p)]


def library_path() -> pathlib.Path | None:
    """The file the loaded library came from, or None when it cannot be told."""
    function = library().ORTH_OpenSession
    address = ctypes.cast(function, ctypes.c_void_p)
    try:
        dladdr = ctypes.CDLL(None).dladdr
    except (OSError, AttributeError):
        return None
    dladdr.argtypes = (ctypes.c_void_p, ctypes.POINTER(_DlInfo))
    dladdr.restype = ctypes.c_int
    info = _DlInfo()
    if dladdr(address, ctypes.byref(info)) == 0 or not info.dli_fname:
        return None
    return pathlib.Path(os.fsdecode(info.dli_fname)).resolve()


def lexicon_folders() -> list[pathlib.Path]:
    """The folders searched for the bundled lexicons, in order."""
    folders = []
    named = os.environ.get(LEXICON_DIR_ENV)
    if named:
        folders.append(pathlib.Path(named))
    path = library_path()
    if path is not None:
        # <prefix>/lib, or <prefix>/lib/<multiarch> as on Debian.
        folders.append(path.parent.parent / "share" / "orth")
        folders.append(path.parent.parent.parent / "share" / "orth")
    return folders


def bundled_lexicon(name: str = BUNDLED_LEXICON) -> pathlib.Path:
    """The path of a bundled lexicon (the English one by default).

    Raises FileNotFoundError naming the folders searched when it is not found.
    """
    folders = lexicon_folders()
    for folder in folders:
        candidate = folder / name
        if candidate.is_file():
            return candidate
    searched = ", ".join(str(f) for f in folders) or "no folder"
    raise FileNotFoundError(
        f"bundled lexicon {name} not found (searched {searched}); set "
        f"{LEXICON_DIR_ENV}, or pass the lexicon's path")


def bundled_dictionary(name: str) -> pathlib.Path:
    """The path of the bundled lexicon of a dictionary name such as
    ``"de_DE"`` (compressed first, then a text lexicon). Raises ValueError
    for a name that could reach outside the folder and FileNotFoundError
    naming the folders searched when there is none."""
    if not name or name.startswith(".") or any(c in name for c in "/\\:"):
        raise ValueError(f"a dictionary is named, not given by path: {name!r}")
    for extension in (".clx", ".lex"):
        try:
            return bundled_lexicon(name + extension)
        except FileNotFoundError:
            if extension == ".lex":
                raise


def language_defaults(lexicon: str | os.PathLike[str]) -> tuple[list[str], list[str]]:
    """The option names a bundled lexicon's language turns on and off, from
    the defaults file beside it (``NAME.defaults``: ``set NAME`` and
    ``unset NAME`` lines among others): ``(set, unset)``, empty lists when
    there is no such file."""
    path = pathlib.Path(lexicon).with_suffix(".defaults")
    turned_on, turned_off = [], []
    try:
        lines = path.read_text(encoding="utf-8").splitlines()
    except FileNotFoundError:
        return turned_on, turned_off
    for number, line in enumerate(lines, 1):
        fields = line.split("#", 1)[0].split(None, 1)
        if not fields:
            continue
        key, value = fields[0], (fields[1].strip() if len(fields) > 1 else "")
        # The compound rules are the command's (its --compounds): read past here.
        if key == "compound-noun-case":
            continue
        if not value:
            raise ValueError(f"{path}:{number}: '{key}' without a value")
        if key == "set":
            turned_on.append(value)
        elif key == "unset":
            turned_off.append(value)
        elif key not in ("language", "source", "licence", "inside", "compounds") and \
                not key.startswith("compound-"):
            raise ValueError(f"{path}:{number}: unknown line '{key}'")
    return turned_on, turned_off
