"""The correction layer: ranked corrections for words read from print, and
the corrections to apply to a text, over the ORTHCorrect library.

    with orth.Session() as session, orth.Corrector(session) as corrector:
        corrector.word("rnorning")            # [Candidate('morning', 912, 'ocr'), ...]
        fixes = corrector.text(page)          # [Correction(offset, length, ...), ...]
        fixed = orth.apply_corrections(page, fixes)

The library is looked for like the ORTH library: ``ORTH_CORRECT_LIBRARY``,
then the build tree (``build/correct/libORTHCorrect.so.0``), then beside the
loaded ORTH library, then the system loader. The model files are those of the
bundled lexicon's folder unless a folder is given.
"""

from __future__ import annotations

import ctypes
import dataclasses
import os
import pathlib
import threading

from . import _library
from ._codec import from_engine, text_to_engine, to_engine
from .errors import OrthError
from ._engine import Closing, engine_lock

LIBRARY_ENV = "ORTH_CORRECT_LIBRARY"
SONAME = "libORTHCorrect.so.0"
WORD_SIZE = 96
# How many candidates a word gets by default.
DEFAULT_CANDIDATES = 5
# The least confidence (0 to 1) of a correction the text corrections keep by
# default: ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE, as with orth correct.
DEFAULT_MIN_CONFIDENCE = 0.8


class _Candidate(ctypes.Structure):
    _fields_ = [("word", ctypes.c_char * WORD_SIZE), ("confidence", ctypes.c_double),
                ("source", ctypes.c_uint16)]


class _Correction(ctypes.Structure):
    _fields_ = [("offset", ctypes.c_int32), ("length", ctypes.c_int32),
                ("replacement", ctypes.c_char * WORD_SIZE), ("confidence", ctypes.c_double),
                ("source", ctypes.c_uint16)]


_PROTOTYPES = (
    ("OrthCorrectOpen", ctypes.c_int16,
     (ctypes.c_int16, ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p))),
    ("OrthCorrectOpenLanguage", ctypes.c_int16,
     (ctypes.c_int16, ctypes.c_char_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p))),
    ("OrthCorrectClose", None, (ctypes.c_void_p,)),
    ("OrthCorrectWord", ctypes.c_int32,
     (ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(_Candidate), ctypes.c_int32)),
    ("OrthCorrectText", ctypes.c_int32,
     (ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int32, ctypes.c_double,
      ctypes.POINTER(_Correction), ctypes.c_int32)),
    ("OrthCorrectSourceName", ctypes.c_char_p, (ctypes.c_uint16,)),
)

_lock = threading.Lock()
_loaded = None


def _candidates():
    named = os.environ.get(LIBRARY_ENV)
    if named:
        return [named]
    found = []
    build_tree = _library._REPOSITORY / "build" / "correct" / SONAME
    if build_tree.exists():
        found.append(str(build_tree))
    engine = _library.library_path()
    if engine is not None and (engine.parent / SONAME).exists():
        found.append(str(engine.parent / SONAME))
    found.append(SONAME)
    return found


def library():
    """The loaded correction library (after the ORTH library it works over)."""
    global _loaded
    _library.library()
    with _lock:
        if _loaded is None:
            tried = []
            for candidate in _candidates():
                try:
                    loaded = ctypes.CDLL(candidate)
                except OSError as error:
                    tried.append(f"{candidate}: {error}")
                    continue
                for name, result, arguments in _PROTOTYPES:
                    function = getattr(loaded, name)
                    function.restype = result
                    function.argtypes = arguments
                _loaded = loaded
                break
            else:
                raise _library.LibraryNotFound(
                    f"cannot load the correction library; set {LIBRARY_ENV} to the path of "
                    f"{SONAME} (" + "; ".join(tried) + ")")
        return _loaded


def library_path():
    """The file the loaded correction library came from."""
    library()
    return pathlib.Path(_loaded._name)


def _call(name, *arguments):
    # The layer calls into the engine: it shares the engine's lock.
    with engine_lock:
        return getattr(library(), name)(*arguments)


def source_name(source):
    """The readable name of a correction's source ("ocr", "auto-change" ...)."""
    return _call("OrthCorrectSourceName", source).decode("ascii")


@dataclasses.dataclass(frozen=True)
class Candidate:
    """A ranked correction of a word; confidence from 0 to 1."""

    word: str
    confidence: float
    source: str


@dataclasses.dataclass(frozen=True)
class Correction:
    """A correction of a text: text[offset:offset + length] becomes
    `replacement`."""

    offset: int
    length: int
    replacement: str
    confidence: float
    source: str

    @property
    def end(self):
        return self.offset + self.length


def apply_corrections(text, corrections):
    """The text with the corrections applied (they do not overlap)."""
    pieces, at = [], 0
    for c in sorted(corrections, key=lambda c: c.offset):
        if c.offset < at:
            raise ValueError(f"corrections overlap at {c.offset}")
        pieces += [text[at:c.offset], c.replacement]
        at = c.end
    pieces.append(text[at:])
    return "".join(pieces)


class Corrector(Closing):
    """A corrector over an open session; closed before the session.

    It ranks with the model files of one language (a bundled lexicon's name,
    by default the session's: English, or its one other bundled language) and
    no other's; OrthError when the folder has none of that language."""

    def __init__(self, session, model_folder=None, language=None):
        if model_folder is None:
            model_folder = _library.bundled_lexicon().parent
        if language is None:
            language = getattr(session, "layer_language", "en_US")
        if language is None:
            raise ValueError("the correction layer ranks with one language's models: "
                             "name the language of a session of several")
        handle = ctypes.c_void_p()
        result = _call("OrthCorrectOpenLanguage", session._open_id(),
                       os.fsencode(pathlib.Path(model_folder)), language.encode("ascii"),
                       ctypes.byref(handle))
        if result < 0:
            raise OrthError(result, "open corrector", os.fspath(model_folder))
        self.session = session
        self._handle = handle

    def close(self):
        handle, self._handle = getattr(self, "_handle", None), None
        if handle:
            _call("OrthCorrectClose", handle)

    def _open_handle(self):
        if not self._handle or self.session.id is None:
            raise ValueError("the corrector is closed")
        return self._handle

    def word(self, word, most=DEFAULT_CANDIDATES):
        """Up to `most` ranked candidates for a word, best first."""
        if most < 0:
            raise ValueError(f"most is 0 or more, not {most}")
        encoded = to_engine(word)
        records = (_Candidate * max(most, 1))()
        count = _call("OrthCorrectWord", self._open_handle(), encoded, records, most)
        if count < 0:
            raise OrthError(count, "correct", word)
        return [Candidate(from_engine(r.word), r.confidence, source_name(r.source))
                for r in records[:min(count, most)]]

    def text(self, text, min_confidence=DEFAULT_MIN_CONFIDENCE):
        """The corrections of a text, in text order: every auto-change, and the
        best candidate of each reported word whose confidence (0 to 1) is at
        least `min_confidence`. Offsets index the str."""
        if not 0 <= min_confidence <= 1:
            raise ValueError(f"min_confidence is 0 to 1, not {min_confidence}")
        data = text_to_engine(text)
        capacity = 64
        while True:
            records = (_Correction * capacity)()
            total = _call("OrthCorrectText", self._open_handle(), data, len(data), min_confidence,
                          records, capacity)
            if total < 0:
                raise OrthError(total, "correct text")
            if total <= capacity:
                break
            capacity = total
        return [Correction(r.offset, r.length, from_engine(r.replacement), r.confidence,
                           source_name(r.source)) for r in records[:total]]
