"""The boundary between Python text and the engine's 8-bit Windows-1252 text.

Words go in only when every character has a Windows-1252 byte; otherwise an
EncodingError names the characters. Whole texts for the text walk are
converted one byte a character, with a separator byte in place of each
character that has none, so offsets into the engine text are indexes into the
Python text.
"""

from .errors import EncodingError

ENGINE_ENCODING = "cp1252"

# Stands for a character Windows-1252 cannot hold (and for NUL) in a text: not
# a letter, digit, apostrophe or white space, so it ends a word and keeps a
# doubled-word report from reaching across it.
SEPARATOR = b"\x01"


def _unencodable(text):
    bad = []
    for index, character in enumerate(text):
        if character == "\0":
            bad.append((index, character))
            continue
        try:
            character.encode(ENGINE_ENCODING)
        except UnicodeEncodeError:
            bad.append((index, character))
    return bad


def to_engine(word):
    """The engine bytes of a word or file name; raises EncodingError."""
    if not isinstance(word, str):
        raise TypeError(f"expected str, not {type(word).__name__}")
    try:
        encoded = word.encode(ENGINE_ENCODING)
    except UnicodeEncodeError:
        raise EncodingError(word, _unencodable(word)) from None
    if b"\0" in encoded:
        raise EncodingError(word, _unencodable(word))
    return encoded


def text_to_engine(text):
    """A whole text as engine bytes, one byte a character."""
    try:
        encoded = text.encode(ENGINE_ENCODING)
        if b"\0" not in encoded:
            return encoded
    except UnicodeEncodeError:
        pass
    out = bytearray()
    for character in text:
        try:
            byte = character.encode(ENGINE_ENCODING)
        except UnicodeEncodeError:
            byte = SEPARATOR
        out += SEPARATOR if byte == b"\0" else byte
    return bytes(out)


def from_engine(data):
    """Engine bytes as text; a byte Windows-1252 leaves undefined becomes U+FFFD."""
    return data.decode(ENGINE_ENCODING, errors="replace")
