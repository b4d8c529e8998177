"""The engine's classes of Windows-1252 characters, as the text walk needs them.

The word rules classify bytes with the engine's own table, which differs from
Unicode's in places (the no-break space is no blank, U+2019 is punctuation,
ª and º are symbols). The table is generated from the engine's character
rules into ``_chartable``, with the entity names the HTML word rules know
(``ENTITY_NAMES``).
"""

import re

from ._chartable import (APOSTROPHES, CLASSES, DIGIT, ENTITY_NAMES, CASE_LOWER, LETTER,
                         LOWER, PUNCT, SPACE, UPPER, VOWEL)


def _byte_class(predicate):
    return b"[" + b"".join(re.escape(bytes([c])) for c in range(1, 256) if predicate(c)) + b"]"


_letters_digits = _byte_class(lambda c: CLASSES[c] & (LETTER | DIGIT))
# A letter or digit, where a word starts outside HTML.
LETTER_OR_DIGIT = re.compile(_letters_digits)
# A run of letters, digits and apostrophes: characters every word takes,
# whatever the options.
WORD_RUN = re.compile(_byte_class(lambda c: CLASSES[c] & (LETTER | DIGIT) or c in APOSTROPHES)
                      + b"+")

# Each typographic apostrophe, which lexicons do not hold, as the plain one.
_PLAIN_APOSTROPHE = ord("'")
_TYPOGRAPHIC_APOSTROPHES = bytes(c for c in APOSTROPHES if c != _PLAIN_APOSTROPHE)
_TO_PLAIN_APOSTROPHES = bytes.maketrans(_TYPOGRAPHIC_APOSTROPHES,
                                        bytes([_PLAIN_APOSTROPHE]) * len(_TYPOGRAPHIC_APOSTROPHES))


def with_plain_apostrophes(word):
    """The engine bytes of a word with every apostrophe the plain one."""
    return word.translate(_TO_PLAIN_APOSTROPHES)


def is_letter_or_digit(c):
    return CLASSES[c] & (LETTER | DIGIT) != 0


def is_letter(c):
    return CLASSES[c] & LETTER != 0


def is_digit(c):
    return CLASSES[c] & DIGIT != 0


def is_space(c):
    return CLASSES[c] & SPACE != 0


def is_upper(c):
    return CLASSES[c] & UPPER != 0


def is_lower(c):
    return CLASSES[c] & LOWER != 0


def fold_upper(c):
    """Upper-case letters compare as their small letters (the engine's case rule)."""
    return CASE_LOWER[c]
