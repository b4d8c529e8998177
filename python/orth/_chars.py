"""The engine's classes of Windows-1252 characters, as the text walk needs them.

The word rules classify bytes with the engine's own table, which differs from
Unicode's in places (the no-break space is no blank, U+2019 is punctuation,
ª and º are symbols), so the table is written out here as the engine has it:
runs of codes sharing one class.
"""

import re

LETTER = 0x01
DIGIT = 0x02
PUNCT = 0x04
SPACE = 0x08
LOWER = 0x10
UPPER = 0x20

_UPPER_LETTER = LETTER | UPPER
_LOWER_LETTER = LETTER | LOWER

# (first code, last code, class); the vowel bit plays no part in word rules.
_CLASS_RUNS = (
    (0x00, 0x08, 0),              # control
    (0x09, 0x0A, SPACE),          # tab, line feed
    (0x0B, 0x0C, 0),              # vertical tab, form feed
    (0x0D, 0x0D, SPACE),          # carriage return
    (0x0E, 0x1F, 0),              # control
    (0x20, 0x20, SPACE),          # blank
    (0x21, 0x2F, PUNCT),          # ! to /
    (0x30, 0x39, DIGIT),          # 0-9
    (0x3A, 0x40, PUNCT),          # : to @
    (0x41, 0x5A, _UPPER_LETTER),  # A-Z
    (0x5B, 0x60, PUNCT),          # [ to `
    (0x61, 0x7A, _LOWER_LETTER),  # a-z
    (0x7B, 0x7F, PUNCT),          # { to DEL
    (0x80, 0x89, 0),
    (0x8A, 0x8A, _UPPER_LETTER),  # Š
    (0x8B, 0x8B, 0),
    (0x8C, 0x8C, _UPPER_LETTER),  # Œ
    (0x8D, 0x8D, 0),
    (0x8E, 0x8E, _UPPER_LETTER),  # Ž
    (0x8F, 0x91, 0),              # the left single quotation mark has no class
    (0x92, 0x99, PUNCT),          # right single quotation mark, quotes, dashes, ™
    (0x9A, 0x9A, _LOWER_LETTER),  # š
    (0x9B, 0x9B, PUNCT),
    (0x9C, 0x9C, _LOWER_LETTER),  # œ
    (0x9D, 0x9D, 0),
    (0x9E, 0x9E, _LOWER_LETTER),  # ž
    (0x9F, 0x9F, _UPPER_LETTER),  # Ÿ
    (0xA0, 0xA0, 0),              # no-break space
    (0xA1, 0xBF, PUNCT),          # symbols
    (0xC0, 0xD6, _UPPER_LETTER),  # À to Ö
    (0xD7, 0xD7, PUNCT),          # ×
    (0xD8, 0xDE, _UPPER_LETTER),  # Ø to Þ
    (0xDF, 0xF6, _LOWER_LETTER),  # ß to ö
    (0xF7, 0xF7, PUNCT),          # ÷
    (0xF8, 0xFF, _LOWER_LETTER),  # ø to ÿ
)

def _classes():
    table = [0] * 256
    for first, last, value in _CLASS_RUNS:
        for code in range(first, last + 1):
            table[code] = value
    return tuple(table)


CLASSES = _classes()


def _byte_class(predicate):
    return b"[" + b"".join(re.escape(bytes([c])) for c in range(1, 256) if predicate(c)) + b"]"


_letters_digits = _byte_class(lambda c: CLASSES[c] & (LETTER | DIGIT))
# A letter or digit, where a word starts outside HTML.
LETTER_OR_DIGIT = re.compile(_letters_digits)
# A run of letters, digits and apostrophes: characters every word takes,
# whatever the options.
WORD_RUN = re.compile(_byte_class(lambda c: CLASSES[c] & (LETTER | DIGIT) or c in (0x27, 0x92))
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
    """Upper-case letters compare as their lower-case forms (offset 32)."""
    return c + 32 if CLASSES[c] & UPPER else c
