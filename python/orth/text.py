"""Checking whole texts: the engine's word rules over a session's word checks.

The library's functions check one word at a time, so the text is cut into
words here, by the same rules the engine's own text walk follows (those of
the orth command): where a word starts and ends (abbreviations, hyphens,
apostrophes, HTML references, e-mail addresses, URLs and paths under the
session's options), the part of a hyphenated word a finding speaks of, and
doubled words. The findings are those ``orth check`` reports for the same
text, lexicons and options, with the same proposals.
"""

from __future__ import annotations

import dataclasses

from . import _chars as ch
from ._codec import from_engine, text_to_engine
from .constants import DEFAULT_DEPTH, MAX_WORD, MOST_SUGGESTIONS, SPELLING_BITS, Check, Option
from .session import Suggestion, replacement_is_proposal

_NOT_FOUND = -1
_APOSTROPHES = (0x27, 0x92)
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
    def kinds(self):
        return [name for bit, name in KINDS if self.result & bit]

    @property
    def kind(self):
        kinds = self.kinds
        return kinds[0] if kinds else "misspelled"

    def as_json(self, file=None):
        """The finding as the orth command writes it with --json."""
        record = {} if file is None else {"file": file}
        record.update(line=self.line, column=self.column, word=self.word,
                      result=int(self.result), kinds=self.kinds, replacement=self.replacement,
                      suggestions=[{"word": s.word, "score": s.score} for s in self.proposals])
        return record


def suggest_score(word, suggestion):
    """The similarity score of a suggestion (0 to 100) from the longest common
    subsequence of the two engine texts, as the library scores its own."""
    m, n = len(word), len(suggestion)
    if m == 0 or n == 0:
        return 0
    if m == n and word == suggestion:
        return 100
    difference = abs(m - n)
    a, b = word[:99], suggestion[:99]
    row = [0] * (len(b) + 1)
    for x in a:
        previous_diagonal = 0
        for j, y in enumerate(b, 1):
            above = row[j]
            row[j] = previous_diagonal + 1 if x == y else max(row[j - 1], above)
            previous_diagonal = above
    score = (200 * row[len(b)]) // (m + n)
    if difference:
        score = ((m + n - difference) * score) // (m + n)
    return score


class _Text:
    """Engine bytes with neighbours read as 0 outside the text."""

    def __init__(self, data):
        self.data = data
        self.length = len(data)

    def at(self, i):
        return self.data[i] if 0 <= i < self.length else 0


def _letter_digit_apostrophe(c):
    return ch.is_letter_or_digit(c) or c in _APOSTROPHES


def _domain_character(c):
    return ch.is_letter_or_digit(c) or c in (0x5F, 0x2D)  # _ -


def _entity_name(data):
    return data[:MAX_WORD].decode("cp1252", errors="replace") in ch.ENTITY_NAMES


class WordRules:
    """Where words start and end under an option word."""

    def __init__(self, options):
        self.html = bool(options & Option.HTML)
        self.domains = bool(options & Option.IGNORE_DOMAIN_NAMES)
        self.options = options
        self._last = None

    def find_start(self, text, cursor):
        if cursor < 0:
            return _NOT_FOUND
        if not self.html:
            found = ch.LETTER_OR_DIGIT.search(text.data, min(cursor, text.length))
            return found.start() if found else text.length
        in_tag = in_entity = False
        entity_start = 0
        for i in range(min(cursor, text.length), text.length):
            c = text.data[i]
            if in_tag:
                if c == 0x3E:  # >
                    in_tag = False
            elif c == 0x3C:  # <
                in_tag = True
            elif c == 0x26:  # &
                in_entity, entity_start = True, i
            elif in_entity:
                if c in (0x0D, 0x0A):
                    in_entity = False
                elif c == 0x3B:  # ;
                    in_entity = False
                    if _entity_name(text.data[entity_start + 1:i]):
                        return entity_start
            elif ch.is_letter_or_digit(c):
                return i
        return text.length

    def _run_has_at_or_inner_dot(self, text, start, at_counts):
        i = start
        while True:
            c = text.at(i)
            if at_counts and c == 0x40:
                return True
            if c == 0x2E:
                if _domain_character(text.at(i - 1)) and _domain_character(text.at(i + 1)):
                    return True
            elif not _domain_character(c):
                return False
            i += 1

    def _host_name_verdict(self, text, at, dots):
        """True or False when the host-name rules decide about the character
        at `at`, None when they are not concerned."""
        c, before, after = text.at(at), text.at(at - 1), text.at(at + 1)
        if c == 0x40:  # @
            return (_domain_character(before) and _domain_character(after)
                    and self._run_has_at_or_inner_dot(text, at + 1, False))
        if c == 0x3A:  # :
            return ch.is_letter_or_digit(before) and after == 0x2F
        if c == 0x2F:  # /
            return dots > 0 or (before in (0x3A, 0x2F)
                                and (_domain_character(after) or after == 0x2F))
        if c == 0x26:  # & always starts a reference in HTML text
            return None if self.html else dots > 0
        if c in (0x25, 0x2B, 0x3D, 0x3F):  # % + = ?
            return dots > 0
        if c == 0x5F:  # _
            return self._run_has_at_or_inner_dot(text, at + 1, True)
        return None

    def extract(self, text, cursor):
        """(start, word bytes) of the word at or after the cursor, or None."""
        # The walk extracts each word twice: to check it, and to find the
        # word after it.
        if self._last is not None and self._last[:2] == (text, cursor):
            return self._last[2]
        found = self._extract(text, cursor)
        self._last = (text, cursor, found)
        return found

    def _extract(self, text, cursor):
        start = self.find_start(text, cursor)
        if start < 0 or text.at(start) == 0:
            return None
        word = bytearray([text.at(start)])
        dots = 0
        in_entity = self.html and word[0] == 0x26
        entity_start = 0
        at = start + 1
        while len(word) < MAX_WORD:
            run = ch.WORD_RUN.match(text.data, at)
            if run is not None:  # taken under every rule
                taken = run.group()[:MAX_WORD - len(word)]
                word += taken
                at += len(taken)
                continue
            c = text.at(at)
            if c == 0:
                break
            before, after = text.at(at - 1), text.at(at + 1)
            if c == 0x2E:  # .
                take = ch.is_letter_or_digit(before) and _letter_digit_apostrophe(after)
                dots += take
            elif c == 0x2D:  # -
                take = ch.is_letter_or_digit(before) and ch.is_letter_or_digit(after)
            elif self.html and c == 0x26:
                take, in_entity, entity_start = True, True, len(word)
            elif in_entity and c == 0x3B:
                in_entity = False
                if not _entity_name(bytes(word[entity_start + 1:])):
                    del word[entity_start:]  # not a reference: the word ends before its '&'
                    break
                take = True
            elif in_entity and c == 0x23:  # #
                take = True
            else:
                verdict = self._host_name_verdict(text, at, dots) if self.domains else None
                take = _letter_digit_apostrophe(c) if verdict is None else verdict
            if not take:
                break
            word.append(c)
            at += 1

        abbreviation = dots > 0 and _abbreviation_like(word)
        if abbreviation and text.at(start + len(word)) == 0x2E and len(word) < MAX_WORD:
            word.append(0x2E)
            dots += 1
        _trim_end(word, abbreviation, dots)
        return start, bytes(word)

    def next_word(self, text, cursor):
        found = self.extract(text, cursor)
        if found is None:
            return _NOT_FOUND
        start, word = found
        following = self.find_start(text, start + (len(word) if word else 1))
        if following < 0 or text.at(following) == 0:
            return _NOT_FOUND
        return following

    def previous_word(self, text, cursor):
        at = min(cursor, text.length) - 1
        while at >= 0 and ch.is_space(text.data[at]):
            at -= 1
        if at < 0:
            return b""
        while at > 0 and (_letter_digit_apostrophe(text.data[at - 1])
                          or text.data[at - 1] in (0x2E, 0x2D)):
            at -= 1
        found = self.extract(text, at)
        return found[1] if found else b""

    def split_sub_word(self, word):
        """(part before the first separator, position after it)."""
        hyphens = bool(self.options & Option.SPLIT_HYPHENATED)
        apostrophes = bool(self.options & Option.SPLIT_CONTRACTIONS)
        for i, c in enumerate(word):
            if (hyphens and c == 0x2D) or (apostrophes and c in _APOSTROPHES):
                return word[:i][:MAX_WORD], i + 1
        return word[:MAX_WORD], len(word)

    def ignored(self, word):
        """Whether a rule accepts the word without looking it up."""
        o = self.options
        if o & Option.IGNORE_CAPPED_WORDS and word and ch.is_upper(word[0]):
            return True
        if o & Option.IGNORE_MIXED_CASE and _has_mixed_case(word):
            return True
        if o & Option.IGNORE_MIXED_DIGITS and any(ch.is_digit(c) for c in word):
            return True
        if o & Option.IGNORE_ALL_CAPS and word and all(ch.is_upper(c) for c in word):
            return True
        if o & Option.IGNORE_NON_ALPHA and not any(ch.is_letter(c) for c in word):
            return True
        return bool(o & Option.IGNORE_DOMAIN_NAMES) and _looks_like_domain_name(word)


def _abbreviation_like(word):
    run = 0
    for c in word:
        run = run + 1 if ch.is_letter_or_digit(c) else 0
        if run > 2:
            return False
    return True


def _trim_end(word, abbreviation, dots):
    while word:
        last = word[-1]
        apostrophe_goes = len(word) > 1 and last in _APOSTROPHES and word[-2] not in (0x73, 0x53)
        dot_goes = last == 0x2E and not (abbreviation and dots != 1)
        if not apostrophe_goes and not dot_goes:
            return
        del word[-1]


def _has_mixed_case(word):
    letters = word[1:]
    for k, c in enumerate(letters):
        if ch.is_letter(c):
            upper = ch.is_upper(c)
            for d in letters[k:]:
                if d in _APOSTROPHES:
                    continue
                if ch.is_lower(d) if upper else ch.is_upper(d):
                    return True
            return False
    return False


def _looks_like_domain_name(word):
    dot = word.rfind(b".")
    if dot >= 0:
        tail = word[dot + 1:]
        if 2 <= len(tail) <= 4 and all(ch.is_letter_or_digit(c) for c in tail):
            return True
    colon = word.find(b":")
    if colon >= 0 and word[colon + 1:colon + 3] == b"//":
        return True
    slash = word.find(b"/")
    if slash >= 0:
        count, p = 0, slash
        while p > 0 and word[p - 1] != 0x2E:
            if not ch.is_letter(word[p - 1]):
                return False
            count, p = count + 1, p - 1
        return 2 <= count <= 4
    return False


class _Walker:
    """One walk over one text: the engine's walk from a cursor to the next
    finding, repeated from just after each finding to the end."""

    def __init__(self, session, data, suggestions, depth, engine_order):
        self.session = session
        self.engine_order = engine_order
        self.text = _Text(data)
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
            c = self.text.data[at]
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
        """Text with typographic apostrophes reaches the engine with 0x92,
        which lexicons do not hold: such a word is accepted when its form with
        plain apostrophes is."""
        if result != Check.MISSPELLED or 0x92 not in word:
            return False
        return self.check(word.replace(b"\x92", b"'"))[0] == 0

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


def check_text(session, text, suggestions=3, depth=DEFAULT_DEPTH, engine_order=False):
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
