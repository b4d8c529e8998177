"""The exceptions the package raises."""

from .constants import result_name


class OrthError(Exception):
    """An engine operation failed; ``code`` is its result code and ``name``
    the code's name (``KODA_ERR_OPEN_FAILED``)."""

    def __init__(self, code, operation, subject=None):
        self.code = code
        self.name = result_name(code)
        self.operation = operation
        self.subject = subject
        about = f" {subject!r}" if subject is not None else ""
        super().__init__(f"{operation}{about}: {self.name} ({code})")


class EncodingError(ValueError):
    """A text holds characters that the engine's character set (Windows-1252)
    cannot hold. ``characters`` lists them as (index, character) pairs."""

    def __init__(self, text, characters):
        self.text = text
        self.characters = characters
        shown = ", ".join(f"{c!r} (U+{ord(c):04X}) at {i}" for i, c in characters)
        super().__init__(f"{text!r} holds characters that Windows-1252 cannot hold: {shown}")
