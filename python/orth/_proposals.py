"""What the engine proposes for a word: suggestions with their scores, and
whether the replacement buffer a check leaves is a proposal."""

import dataclasses

from .constants import REPLACEMENT_BITS, Check


@dataclasses.dataclass(frozen=True)
class Suggestion:
    """A proposed word and its similarity to the checked word, 0 to 100."""

    word: str
    score: int


def replacement_is_proposal(word, result, buffer, accented_capitals):
    """Whether the replacement buffer the engine left with a check result (all
    engine bytes) is a proposal. The buffer always holds something, the word
    itself when there is nothing to propose, so only the result tells: a
    change, capitalisation, mixed case or digits; or a misspelling for
    accented capitals alone, where `accented_capitals()` says capitals may
    carry none, with the word's capitals unaccented in the buffer."""
    if not buffer or buffer == word:
        return False
    if result & REPLACEMENT_BITS:
        return True
    return (bool(result & Check.MISSPELLED) and _only_capitals_unaccented(word, buffer)
            and not accented_capitals())


def _only_capitals_unaccented(word, replacement):
    """Whether the replacement is the word with some of its accented capitals
    (bytes of the upper half) replaced by plain ones, and nothing else."""
    if len(word) != len(replacement) or word == replacement:
        return False
    return all(w == r or (w >= 0x80 and 0x41 <= r <= 0x5A) for w, r in zip(word, replacement))
