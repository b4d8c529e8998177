"""The engine's classes of Windows-1252 characters, as the text walk needs them.

The word rules classify bytes with the engine's own table, which differs from
Unicode's in places (the no-break space is no blank, U+2019 is punctuation,
ª and º are symbols). The table is generated from the engine's character
rules into ``_chartable``.
"""

import re

from ._chartable import (APOSTROPHES, CLASSES, DIGIT, FIXED_OFFSET_LOWER, LETTER, LOWER, PUNCT,
                         SPACE, UPPER, VOWEL)


def _byte_class(predicate):
    return b"[" + b"".join(re.escape(bytes([c])) for c in range(1, 256) if predicate(c)) + b"]"


_letters_digits = _byte_class(lambda c: CLASSES[c] & (LETTER | DIGIT))
# A letter or digit, where a word starts outside HTML.
LETTER_OR_DIGIT = re.compile(_letters_digits)
# A run of letters, digits and apostrophes: characters every word takes,
# whatever the options.
WORD_RUN = re.compile(_byte_class(lambda c: CLASSES[c] & (LETTER | DIGIT) or c in APOSTROPHES)
                      + b"+")

# The entity names the HTML word rules know: the named letters and the
# numeric reference of the right single quotation mark.
ENTITY_NAMES = frozenset((
    "AElig", "Aacute", "Acirc", "Agrave", "Aring", "Atilde", "Auml", "Ccedil", "ETH",
    "Eacute", "Ecirc", "Egrave", "Euml", "Iacute", "Icirc", "Igrave", "Iuml", "Ntilde",
    "Oacute", "Ocirc", "Ograve", "Oslash", "Otilde", "Ouml", "THORN", "Uacute", "Ucirc",
    "Ugrave", "Uuml", "Yacute", "aacute", "acirc", "aelig", "agrave", "aring", "atilde",
    "auml", "ccedil", "eacute", "ecirc", "egrave", "eth", "euml", "iacute", "icirc",
    "igrave", "iuml", "ntilde", "oacute", "ocirc", "ograve", "oslash", "otilde", "ouml",
    "szlig", "thorn", "uacute", "ucirc", "ugrave", "uuml", "yacute", "yuml", "#146",
))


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
    """Upper-case letters compare as their lower-case forms (the engine's fixed offset)."""
    return FIXED_OFFSET_LOWER[c]
