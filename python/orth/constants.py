"""The engine's option bits, check result bits, actions and result codes."""

from __future__ import annotations

import enum


class Option(enum.IntFlag):
    """Bits of a session's option word."""

    IGNORE_CAPPED_WORDS = 0x00000001
    IGNORE_MIXED_CASE = 0x00000002
    IGNORE_MIXED_DIGITS = 0x00000004
    IGNORE_ALL_CAPS = 0x00000008
    REPORT_CAPITALIZATION = 0x00000010
    REPORT_MIXED_CASE = 0x00000020
    REPORT_MIXED_DIGITS = 0x00000040
    SPELL_CHECK = 0x00000080
    REPORT_DOUBLED_WORD = 0x00000100
    CASE_SENSITIVE = 0x00000200
    SPLIT_HYPHENATED = 0x00000400
    SPLIT_CONTRACTIONS = 0x00000800
    RUN_TOGETHER = 0x00001000
    SUGGEST_SPLIT_WORDS = 0x00002000
    SUGGEST_PHONETIC = 0x00004000
    SUGGEST_TYPOGRAPHICAL = 0x00008000
    STRIP_POSSESSIVES = 0x00010000
    IGNORE_NON_ALPHA = 0x00020000
    IGNORE_DOMAIN_NAMES = 0x00040000
    ACCENTED_CAPITALS = 0x00080000
    SINGLE_WORD = 0x00100000
    HTML = 0x00200000
    BACKUP_LEXICONS = 0x00400000

    @classmethod
    def named(cls, name: str) -> Option:
        """The option of a name as the orth command spells it
        (``report-doubled-word``) or as the constant (``REPORT_DOUBLED_WORD``)."""
        key = name.strip().upper().replace("-", "_")
        if key.startswith("KODA_OPT_"):
            key = key[len("KODA_OPT_"):]
        try:
            return cls[key]
        except KeyError:
            raise ValueError(f"unknown option {name!r}") from None


# The option word of a new session.
DEFAULT_OPTIONS = Option(0xB8690)

# The option id that reads and writes a session's language id.
OPTION_LANGUAGE = 0x80000002


class Check(enum.IntFlag):
    """Bits of a check result; an acceptable word has none."""

    OK = 0
    MISSPELLED = 1
    AUTO_CHANGE = 2
    CONDITIONAL_CHANGE = 4
    CAPITALIZATION = 8
    MIXED_CASE = 16
    MIXED_DIGITS = 32
    DOUBLED_WORD = 128


# The result bits whose finding comes with a replacement in the buffer.
REPLACEMENT_BITS = (Check.AUTO_CHANGE | Check.CONDITIONAL_CHANGE | Check.CAPITALIZATION
                    | Check.MIXED_CASE | Check.MIXED_DIGITS)

# The findings about a word's spelling: all but a doubled word.
SPELLING_BITS = REPLACEMENT_BITS | Check.MISSPELLED


class Action(str, enum.Enum):
    """What a lexicon entry does with its word."""

    IGNORE = "i"
    EXCLUDE = "e"
    AUTO_CHANGE = "a"
    AUTO_CHANGE_MATCH_CASE = "A"
    CONDITIONAL_CHANGE = "c"
    CONDITIONAL_CHANGE_MATCH_CASE = "C"


# Result codes: a negative engine result is one of these.
RESULT_NAMES = {
    0: "KODA_OK",
    -1: "KODA_ERR_FAILED",
    -2: "KODA_ERR_BAD_SESSION",
    -3: "KODA_ERR_BAD_ARGUMENT",
    -4: "KODA_ERR_OPEN_FAILED",
    -6: "KODA_ERR_BAD_ACTION",
    -7: "KODA_ERR_BAD_LEXICON",
    -8: "KODA_ERR_BUFFER_TOO_SMALL",
    -12: "KODA_ERR_NO_MEMORY",
    -13: "KODA_ERR_UNSUPPORTED",
    -14: "KODA_ERR_FILE_EXISTS",
    -16: "KODA_ERR_BAD_BLOCK",
    -19: "KODA_ERR_BAD_WORD",
    -20: "KODA_ERR_DUPLICATE",
    -22: "KODA_ERR_READ",
    -23: "KODA_ERR_WRITE",
    -24: "KODA_ERR_CREATE",
    -26: "KODA_ERR_BAD_FORMAT",
}

# Every word buffer holds 80 characters and a NUL; at most five suggestions.
WORD_BUFFER = 81
MAX_WORD = WORD_BUFFER - 1
MOST_SUGGESTIONS = 5
SUGGESTION_BUFFER = MOST_SUGGESTIONS * WORD_BUFFER + 1
DEFAULT_DEPTH = 30


def result_name(code: int) -> str:
    """The name of a result code (``KODA_ERR_BAD_SESSION``), or ``"error N"``."""
    return RESULT_NAMES.get(code, f"error {code}")


def language_id(language: str | int) -> int:
    """A language id from two lower-case letters ("am") or a number."""
    if isinstance(language, str):
        if len(language) != 2 or not all("a" <= c <= "z" for c in language):
            raise ValueError(f"a language is two lower-case letters, not {language!r}")
        return (ord(language[0]) << 8) | ord(language[1])
    if not 0 <= language <= 0xFFFF:
        raise ValueError(f"a language id is 0 to 65535, not {language}")
    return int(language)
