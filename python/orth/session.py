"""Sessions and lexicons over the ORTH library's ten functions."""

from __future__ import annotations

import ctypes
import typing
import dataclasses
import math
import os
import warnings

from . import _library
from ._codec import from_engine, to_engine
from ._engine import Closing as _Closing
from ._engine import call as _call
from ._proposals import Suggestion, replacement_is_proposal
from .constants import (DEFAULT_DEPTH, MAX_WORD, MOST_SUGGESTIONS, OPTION_LANGUAGE,
                        SUGGESTION_BUFFER, WORD_BUFFER, Action, Check, Option, language_id)
from .correct import Corrector
from .errors import OrthError
from .text import Finding, check_text

# How many words' suggestions a session keeps for its text checks at most.
_CACHED_WORDS = 65536

@dataclasses.dataclass(frozen=True)
class CheckResult:
    """What checking a word found.

    ``result`` holds the Check bits (none for an acceptable word);
    ``replacement`` is the word the engine proposes in its place, given only
    when the result says there is one (auto-change, conditional change,
    capitalisation, mixed case, digits, or an accented capital where capitals
    may carry none); otherwise None.
    """

    word: str
    result: Check
    replacement: str | None = None

    def __bool__(self) -> bool:
        """True when the word is acceptable."""
        return self.result == Check.OK

    @property
    def ok(self) -> bool:
        return self.result == Check.OK


def _entry_word(word):
    """The engine bytes of a word for a lexicon entry: one word that reads
    back as it was written, so no blank, control character (TAB, CR, LF ...)
    or more than 80 characters."""
    encoded = to_engine(word)
    if not encoded:
        raise ValueError("an empty word cannot be added")
    if len(encoded) > MAX_WORD:
        raise ValueError(f"a word holds at most {MAX_WORD} characters: {word!r}")
    if any(c <= 0x20 or c == 0x7F or c == 0xA0 for c in encoded):
        raise ValueError(f"a lexicon entry is one word, without blanks or control "
                         f"characters: {word!r}")
    return encoded


def _path_bytes(path):
    data = os.fsencode(path)
    if b"\0" in data:
        raise ValueError(f"a file name cannot hold NUL: {path!r}")
    return data


class Lexicon:
    """A lexicon open in a session; closed with the session at the latest."""

    def __init__(self, session: Session, lexicon_id: int | None,
                 path: str | os.PathLike[str] | None) -> None:
        self.session = session
        self.id = lexicon_id
        self.path = path

    def __repr__(self) -> str:
        where: typing.Any = os.fspath(self.path) if self.path is not None else "in memory"
        state = "closed" if self.id is None else f"id {self.id}"
        return f"<orth.Lexicon {where}, {state}>"

    def __enter__(self) -> Lexicon:
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()

    def _open_id(self) -> int:
        if self.id is None:
            raise ValueError("the lexicon is closed")
        return self.id

    def add(self, word: str, action: Action | str = Action.IGNORE,
            other: str | None = None) -> None:
        """Adds a word with an action; the change actions need the
        replacement `other`. Raises OrthError (KODA_ERR_UNSUPPORTED for a
        compressed lexicon) or EncodingError."""
        action = Action(action)
        needs_other = action not in (Action.IGNORE, Action.EXCLUDE)
        if needs_other and not other:
            raise ValueError(f"action {action.value!r} needs the replacement word")
        if not needs_other and other is not None:
            raise ValueError(f"action {action.value!r} takes no replacement word")
        encoded = _entry_word(word)
        encoded_other = _entry_word(other) if other is not None else None
        sid = self.session._open_id()
        self.session._suggestions.clear()
        result = _call("ORTH_AddToLex", sid, self._open_id(), encoded, ord(action.value),
                       encoded_other)
        if result < 0:
            raise OrthError(result, "add", word)

    def close(self) -> None:
        """Closes the lexicon; closing it again does nothing."""
        if self.id is None or self.session.id is None:
            self.id = None
            return
        lexicon_id, self.id = self.id, None
        self.session._lexicons.discard(self)
        self.session._suggestions.clear()
        _call("ORTH_CloseLex", self.session.id, lexicon_id)


class Session(_Closing):
    """A checking session: its lexicons, its options and its language.

    ``Session()`` opens the bundled English lexicon; ``lexicons`` names
    further lexicon files to open first (they are asked first), and
    ``bundled=False`` leaves the bundled one closed (``bundled`` may also be
    the path of the lexicon to use in its place). ``options`` maps Option
    bits (or names such as ``"ignore-domain-names"``) to True or False.
    ``dictionary`` names bundled lexicons to open in the place of the English
    one (``"de_DE"``, or a list for a text in several languages; ``"en_US"``
    among them keeps English), each with its language's option defaults,
    which ``options`` overrides. Suggestions are ranked by the correction
    layer with the models of the session's language (``layer_language``:
    English, or the one other bundled language when its word priors are
    installed); other sessions list the engine's suggestions.
    Close it with ``close()`` or use it as a context manager.
    """

    def __init__(self, lexicons: typing.Iterable[str | os.PathLike[str]] = (), *,
                 bundled: bool | str | os.PathLike[str] = True,
                 options: typing.Mapping[Option | str, bool] | None = None,
                 dictionary: str | typing.Iterable[str] | None = None) -> None:
        result = _call("ORTH_OpenSession")
        if result < 0:
            raise OrthError(result, "open session")
        self.id = result
        self._lexicons = set()
        # The suggestions of words already met by the text checks: a
        # misspelling tends to come back. Emptied whenever a lexicon or an
        # option changes.
        self._suggestions = {}
        self._corrector = None  # the correction layer, opened on first use
        # The text checks rank with a corrector of their own: the layer's
        # ranking of a word takes the last text it corrected into account,
        # and a text check's proposals must not depend on that.
        self._ranker = None
        self._layer_missing = False
        self.layer_language = "en_US"  # whose correction models rank; None: none
        try:
            names = [dictionary] if isinstance(dictionary, str) else list(dictionary or ())
            dictionaries = [_library.bundled_dictionary(name) for name in names]
            english = not names or _library.BUNDLED_LEXICON in (p.name for p in dictionaries)
            # The correction layer ranks with one language's models: English's,
            # or those of the one other bundled language when it has them.
            self.layer_language = ("en_US" if english else
                                   dictionaries[0].stem if len(dictionaries) == 1 else None)
            self._layer_missing = not english and (
                self.layer_language is None or
                not (dictionaries[0].parent / (self.layer_language + ".priors")).is_file())
            self._apply_language_defaults(
                dictionaries + ([_library.bundled_lexicon()] if english and bundled is True
                                else []))
            for name, value in (options or {}).items():
                self.set_option(name, value)
            for path in lexicons:
                self.open_lexicon(path)
            for path in dictionaries:
                if path.name != _library.BUNDLED_LEXICON or bundled is not True:
                    self.open_lexicon(path)
            if bundled is True and english:
                self.open_lexicon(_library.bundled_lexicon())
            elif bundled and bundled is not True:
                self.open_lexicon(bundled)
        except BaseException:
            self.close()
            raise

    def _apply_language_defaults(self, lexicons):
        """Sets the options the lexicons' languages turn on and clears those
        they turn off, unless another of them turns the option on."""
        turned_on, turned_off = set(), set()
        for lexicon in lexicons:
            on, off = _library.language_defaults(lexicon)
            turned_on.update(on)
            turned_off.update(off)
        for name in sorted(turned_off - turned_on):
            self.set_option(name, False)
        for name in sorted(turned_on):
            self.set_option(name, True)

    def __repr__(self) -> str:
        state = "closed" if self.id is None else f"id {self.id}"
        return f"<orth.Session {state}>"

    def _open_id(self):
        if self.id is None:
            raise ValueError("the session is closed")
        return self.id

    def close(self) -> None:
        """Closes the session and every lexicon open in it."""
        if getattr(self, "id", None) is None:
            return
        for name in ("_corrector", "_ranker"):
            corrector = getattr(self, name, None)
            setattr(self, name, None)
            if corrector:
                corrector.close()  # before the session it works in
        session_id, self.id = self.id, None
        for lexicon in self._lexicons:
            lexicon.id = None
        self._lexicons.clear()
        _call("ORTH_CloseSession", session_id)

    # Lexicons

    def open_lexicon(self, path: str | os.PathLike[str]) -> Lexicon:
        """Opens a text or compressed lexicon file; raises OrthError
        (KODA_ERR_OPEN_FAILED for a missing file, KODA_ERR_BAD_FORMAT ...)."""
        if os.path.isdir(path):
            raise IsADirectoryError(f"{os.fspath(path)}: is a folder, not a lexicon")
        result = _call("ORTH_OpenLex", self._open_id(), _path_bytes(path))
        if result < 0:
            raise OrthError(result, "open lexicon", os.fspath(path))
        return self._track(Lexicon(self, result, path))

    def create_lexicon(self, path: str | os.PathLike[str] | None = None,
                       language: str | int = "am") -> Lexicon:
        """Creates an empty text lexicon: a new file, or one in memory for
        the life of the session when no path is given."""
        name = _path_bytes(path) if path is not None else None
        result = _call("ORTH_CreateLex", self._open_id(), name, language_id(language))
        if result < 0:
            raise OrthError(result, "create lexicon", os.fspath(path) if path else None)
        return self._track(Lexicon(self, result, path))

    def _track(self, lexicon):
        self._lexicons.add(lexicon)
        self._suggestions.clear()
        return lexicon

    @property
    def lexicons(self) -> list[Lexicon]:
        """The open lexicons, in the order the engine asks them."""
        return sorted(self._lexicons, key=lambda lexicon: lexicon.id)

    # Options

    def get_option(self, option: Option | int | str) -> bool:
        """Whether any bit of the option is set."""
        mask = _mask(option)
        result = _call("ORTH_GetOption", self._open_id(), mask)
        if result < 0:
            raise OrthError(result, "get option", option)
        return result == 1

    def set_option(self, option: Option | int | str, on: bool = True) -> bool:
        """Sets (or clears) the option's bits; returns the previous state."""
        mask = _mask(option)
        self._suggestions.clear()
        result = _call("ORTH_SetOption", self._open_id(), mask, 1 if on else 0)
        if result < 0:
            raise OrthError(result, "set option", option)
        return result == 1

    @property
    def options(self) -> Option:
        """The option word, as Option bits."""
        word = Option(0)
        for option in Option:
            if self.get_option(option):
                word |= option
        return word

    @options.setter
    def options(self, value: Option | int) -> None:
        value = Option(value)
        for option in Option:
            self.set_option(option, bool(value & option))

    @property
    def language(self) -> str | int:
        """The session's language id, as two letters when it is made of two
        lower-case letters, else as a number."""
        value = _call("ORTH_GetOption", self._open_id(), OPTION_LANGUAGE) & 0xFFFF
        high, low = value >> 8, value & 0xFF
        if 0x61 <= high <= 0x7A and 0x61 <= low <= 0x7A:
            return chr(high) + chr(low)
        return value

    @language.setter
    def language(self, language: str | int) -> None:
        _call("ORTH_SetOption", self._open_id(), OPTION_LANGUAGE, language_id(language))

    # Checking and suggesting

    def check(self, word: str) -> CheckResult:
        """Checks one word; a CheckResult (true when the word is acceptable).
        Raises EncodingError for a character Windows-1252 cannot hold."""
        encoded = to_engine(word)
        result, buffer = self._raw_check_with_replacement(encoded)
        bits = Check(result)
        proposal = replacement_is_proposal(
            encoded, bits, buffer, lambda: self.get_option(Option.ACCENTED_CAPITALS))
        return CheckResult(word, bits, from_engine(buffer) if proposal else None)

    def _raw_check_with_replacement(self, encoded):
        """The check result bits and the replacement buffer of engine bytes."""
        buffer = ctypes.create_string_buffer(WORD_BUFFER)
        result = _call("ORTH_CheckWord", self._open_id(), encoded, buffer, WORD_BUFFER)
        if result < 0:
            raise OrthError(result, "check", from_engine(encoded))
        return result, buffer.value

    def suggest(self, word: str, depth: int = DEFAULT_DEPTH,
                engine_order: bool = False) -> list[Suggestion]:
        """Up to five suggestions for a word, ranked as ``orth suggest`` ranks
        them: for a misspelled word the correction layer's ranking, its
        confidence in per cent as the score; for an acceptable word, with
        ``engine_order``, or without the layer's model files, the engine's
        own, each with its similarity score, by falling score (the engine's
        order among equal scores; those with score 0, which share nothing
        with the word, left out)."""
        encoded = to_engine(word)
        if not 0 <= depth <= 0x7FFF:
            raise ValueError(f"depth is 0 to 32767, not {depth}")
        if engine_order:
            return self._engine_suggest(encoded, word, depth)
        return list(self._cached_suggestions(encoded, depth, False))

    def _engine_suggest(self, encoded: bytes, word: str, depth: int) -> list[Suggestion]:
        buffer = ctypes.create_string_buffer(SUGGESTION_BUFFER)
        count = ctypes.c_int16(0)
        scores = (ctypes.c_uint16 * MOST_SUGGESTIONS)()
        result = _call("ORTH_Suggest", self._open_id(), encoded, buffer, SUGGESTION_BUFFER, depth,
                       ctypes.byref(count), scores)
        if result < 0:
            raise OrthError(result, "suggest", word)
        words = buffer.raw.split(b"\0")
        listed = [Suggestion(from_engine(words[i]), scores[i])
                  for i in range(min(count.value, MOST_SUGGESTIONS)) if scores[i] > 0]
        return sorted(listed, key=lambda s: -s.score)

    def _cached_suggestions(self, encoded, depth, engine_order):
        """The ranked suggestions of a word with a finding, as orth check
        lists them: the correction layer's (its confidence in per cent as the
        score) unless `engine_order` asks for the engine's, or the word is
        acceptable, or the layer cannot be opened."""
        key = (encoded, depth, engine_order)
        found = self._suggestions.get(key)
        if found is None:
            if len(self._suggestions) >= _CACHED_WORDS:
                self._suggestions.clear()
            found = self._suggestions[key] = tuple(self._ranked(encoded, depth, engine_order))
        return found

    def _ranked(self, encoded, depth, engine_order):
        word = from_engine(encoded)
        corrector = None if engine_order else self._text_corrector()
        if corrector is None or self._raw_check_with_replacement(encoded)[0] == 0:
            return self._engine_suggest(encoded, word, depth)
        # Rounded up: every candidate offered has some chance.
        return [Suggestion(c.word, max(math.ceil(c.confidence * 100 - 1e-9), 1))
                for c in corrector.word(word, MOST_SUGGESTIONS)]

    def corrector(self) -> Corrector:
        """The correction layer over this session (an orth.Corrector with the
        model files of the session's language beside the bundled lexicon),
        opened on first use and closed with the session. Raises
        LibraryNotFound, FileNotFoundError or OrthError when it cannot be
        opened, ValueError for a session of several languages other than
        English."""
        if self._corrector is None:
            self._corrector = Corrector(self)
        return self._corrector

    def _text_corrector(self):
        if self._layer_missing:
            return None
        try:
            if self._ranker is None:
                self._ranker = Corrector(self)
            return self._ranker
        except (OSError, OrthError) as error:
            warnings.warn(f"the correction layer cannot be opened ({error}); suggestions "
                          "come in the engine's order", RuntimeWarning, stacklevel=5)
            self._layer_missing = True
            return None

    def check_text(self, text: str, suggestions: int = 3, depth: int = DEFAULT_DEPTH,
                   engine_order: bool = False) -> typing.Iterator[Finding]:
        """The findings of a text, in text order: see orth.text.check_text."""
        return check_text(self, text, suggestions=suggestions, depth=depth,
                          engine_order=engine_order)


def _mask(option):
    if isinstance(option, str):
        return int(Option.named(option))
    mask = int(option)
    if not 0 <= mask <= 0xFFFFFFFF:
        raise ValueError(f"an option mask is 32 bits, not {option}")
    return mask
