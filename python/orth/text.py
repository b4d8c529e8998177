"""Checking whole texts: the engine's word rules over a session's word checks.

The library's functions check one word at a time, so the text is walked
here as the engine's own text walk does (that of the orth command), with the
engine's word rules from the text library (libORTHText): where a word starts
and ends (abbreviations, hyphens, apostrophes, HTML references, e-mail
addresses, URLs and paths under the session's options), the part of a
hyphenated word a finding speaks of, and doubled words. The findings are
those ``orth check`` reports for the same text, lexicons and options, with
the same proposals.
"""

from __future__ import annotations

import ctypes
import dataclasses
import typing

from . import _chars as ch
from . import _library
from ._codec import from_engine, text_to_engine, to_engine
from ._proposals import Suggestion, replacement_is_proposal
from .constants import DEFAULT_DEPTH, MOST_SUGGESTIONS, SPELLING_BITS, Check, Option

_NOT_FOUND = -1
# Plain ints: the walk tests them for every word.
_PART_FINDINGS = int(Check.MISSPELLED | Check.AUTO_CHANGE | Check.CONDITIONAL_CHANGE)
_SPLIT = int(Option.SPLIT_HYPHENATED | Option.SPLIT_CONTRACTIONS)

# The kinds of a finding, the one a report names first coming first.
KINDS = (
    (Check.CAPITALIZATION, "capitalization"),
    (Check.AUTO_CHANGE, "auto-change"),
    (Check.CONDITIONAL_CHANGE, "conditional-change"),
    (Check.MIXED_CASE, "mixed-case"),
    (Check.MIXED_DIGITS, "mixed-digits"),
    (Check.MISSPELLED, "misspelled"),
    (Check.DOUBLED_WORD, "doubled-word"),
)


@dataclasses.dataclass(frozen=True)
class Finding:
    """A word of a text with a finding.

    ``offset`` is the index of the word in the text, ``line`` and ``column``
    count from 1 (columns in characters); ``proposals`` are the replacement
    (when there is one) and then the engine's suggestions.
    """

    offset: int
    line: int
    column: int
    word: str
    result: Check
    replacement: str | None
    proposals: tuple

    @property
    def kinds(self) -> list[str]:
        return [name for bit, name in KINDS if self.result & bit]

    @property
    def kind(self) -> str:
        kinds = self.kinds
        return kinds[0] if kinds else "misspelled"

    def as_json(self, file: str | None = None) -> str:
        """The finding as the orth command writes it with --json."""
        record = {} if file is None else {"file": file}
        record.update(line=self.line, column=self.column, word=self.word,
                      result=int(self.result), kinds=self.kinds, replacement=self.replacement,
                      suggestions=[{"word": s.word, "score": s.score} for s in self.proposals])
        return record


def suggest_score(word: str, suggestion: str) -> int:
    """The similarity score of a suggestion (0 to 100), as the library scores
    its own: from the longest common subsequence of the two engine texts
    (bytes, or str in Windows-1252)."""
    return _library.text_library().OrthTextSuggestScore(_engine_bytes(word),
                                                       _engine_bytes(suggestion))


def _engine_bytes(word):
    return to_engine(word) if isinstance(word, str) else bytes(word)


class WordRules:
    """Where words start and end under an option word: the engine's own rules,
    through the text library. Texts and words are engine bytes."""

    def __init__(self, options):
        self.options = int(options)
        self._library = _library.text_library()

    def extract(self, text, cursor):
        """(start, word bytes) of the word at or after the cursor, or None."""
        length = ctypes.c_int32(0)
        start = self._library.OrthTextWord(text, len(text), cursor, self.options,
                                           ctypes.byref(length))
        if start < 0:
            return None
        return start, text[start:start + length.value]

    def next_word(self, text, cursor):
        """The offset of the word after the one at the cursor, or -1."""
        following = self._library.OrthTextNextWord(text, len(text), cursor, self.options)
        return following if following >= 0 else _NOT_FOUND

    def previous_word(self, text, cursor):
        """The word before the cursor that a doubled word repeats, or b""."""
        length = ctypes.c_int32(0)
        start = self._library.OrthTextPreviousWord(text, len(text), cursor, self.options,
                                                   ctypes.byref(length))
        return text[start:start + length.value] if start >= 0 else b""

    def split_sub_word(self, word):
        """(part before the first separator, position after it)."""
        length = ctypes.c_int32(0)
        following = self._library.OrthTextWordPart(word, self.options, ctypes.byref(length))
        return word[:length.value], following

    def ignored(self, word):
        """Whether a rule accepts the word without looking it up."""
        return self._library.OrthTextIgnoresWord(word, self.options) != 0


class _Walker:
    """One walk over one text: the engine's walk from a cursor to the next
    finding, repeated from just after each finding to the end."""

    def __init__(self, session, data, suggestions, depth, engine_order):
        self.session = session
        self.engine_order = engine_order
        self.text = data
        self.options = int(session.options)
        self.rules = WordRules(self.options)
        self.suggestions = suggestions
        self.depth = depth

    def check(self, word):
        return self.session._raw_check_with_replacement(word)

    def walk_to_finding(self, cursor):
        """(start, word, result, replacement) of the next finding from the
        cursor, or None at the end of the text."""
        rules, text = self.rules, self.text
        report_doubled = bool(self.options & Option.REPORT_DOUBLED_WORD)
        previous = rules.previous_word(text, cursor) if report_doubled else b""
        position = cursor
        while True:
            found = rules.extract(text, position)
            if found is None:
                return None
            start, word = found
            result, replacement = self.check(word)
            if report_doubled and not rules.ignored(word) and \
                    self.repeats_previous(start, word, previous):
                result |= Check.DOUBLED_WORD
            if result & _PART_FINDINGS and self.options & _SPLIT:
                start, word = self.narrow_to_part(start, word, result)
            if result:
                return start, word, Check(result), replacement
            previous = word
            position = rules.next_word(text, start)
            if position < 0:
                return None

    def repeats_previous(self, start, word, previous):
        if not previous:
            return False
        if self.options & Option.CASE_SENSITIVE:
            same = word == previous
        else:
            same = bytes(map(ch.fold_upper, word)) == bytes(map(ch.fold_upper, previous))
        if not same:
            return False
        last = previous[-1]
        for at in range(start - 1, -1, -1):
            c = self.text[at]
            if c == last:
                return True
            if not ch.is_space(c):
                return False
        return True

    def narrow_to_part(self, start, word, result):
        offset = min(self.part_offset(word, result), len(word))
        part, _ = self.rules.split_sub_word(word[offset:])
        return start + offset, part

    def part_offset(self, word, result):
        """The position within the word of the part a finding speaks of: the
        engine checks a misspelled word with separators part by part, and a
        finding in a later part is reported at that part."""
        first, rest_start = self.rules.split_sub_word(word)
        if rest_start >= len(word) or self.check(first)[0] != 0:
            return 0
        rest = word[rest_start:]
        rest_result = self.check(rest)[0]
        if rest_result == 0:
            return 0
        if not result & Check.MISSPELLED and not self.whole_word_misspelled(word):
            return 0  # the change came from the whole word, not from a part
        return rest_start + self.part_offset(rest, rest_result)

    def whole_word_misspelled(self, word):
        session = self.session
        split = self.options & _SPLIT
        session.set_option(split, False)
        try:
            return bool(session._raw_check_with_replacement(word)[0] & Check.MISSPELLED)
        finally:
            session.set_option(split, True)

    def accepted_with_plain_apostrophes(self, word, result):
        """Text with typographic apostrophes reaches the engine with them,
        and lexicons do not hold them: such a word is accepted when its form
        with plain apostrophes is."""
        if result != Check.MISSPELLED:
            return False
        plain = ch.with_plain_apostrophes(word)
        return plain != word and self.check(plain)[0] == 0

    def proposals(self, word, result, replacement):
        listed = []
        if self.suggestions <= 0 or not result & SPELLING_BITS:
            return listed
        if replacement is not None:
            listed.append(Suggestion(from_engine(replacement),
                                     suggest_score(word, replacement)))
        for suggestion in self.session._cached_suggestions(word, self.depth, self.engine_order):
            if len(listed) >= self.suggestions:
                break
            if all(s.word != suggestion.word for s in listed):
                listed.append(suggestion)
        return listed

    def findings(self):
        accented_capitals = lambda: bool(self.options & Option.ACCENTED_CAPITALS)  # noqa: E731
        cursor = 0
        while True:
            found = self.walk_to_finding(cursor)
            if found is None:
                return
            start, word, result, buffer = found
            if not self.accepted_with_plain_apostrophes(word, result):
                proposal = replacement_is_proposal(word, result, buffer, accented_capitals)
                replacement = buffer if proposal else None
                yield start, word, result, replacement, self.proposals(word, result, replacement)
            following = self.rules.next_word(self.text, start)
            if following < 0:
                return
            cursor = following if following > start else start + 1


def check_text(session: typing.Any, text: str, suggestions: int = 3,  # an orth.Session
               depth: int = DEFAULT_DEPTH,
               engine_order: bool = False) -> typing.Iterator[Finding]:
    """The findings of a text (str) in a session, in text order, as Finding
    records: the same findings as ``orth check`` with the session's lexicons
    and options. ``suggestions`` (0 to 5) proposals come with each finding
    about a word's spelling: the replacement when there is one, then the
    correction layer's ranking (its confidence in per cent as the score), or
    with ``engine_order`` the engine's own suggestions, as with
    ``orth check --engine-order``."""
    if not 0 <= suggestions <= MOST_SUGGESTIONS:
        raise ValueError(f"suggestions is 0 to {MOST_SUGGESTIONS}, not {suggestions}")
    data = text_to_engine(text)
    line_starts = [0] + [i + 1 for i, c in enumerate(text) if c == "\n"]
    line = 0
    walker = _Walker(session, data, suggestions, depth, engine_order)
    for start, word, result, replacement, proposals in walker.findings():
        while line + 1 < len(line_starts) and line_starts[line + 1] <= start:
            line += 1
        yield Finding(start, line + 1, start - line_starts[line] + 1, from_engine(word), result,
                      from_engine(replacement) if replacement is not None else None,
                      tuple(proposals))
