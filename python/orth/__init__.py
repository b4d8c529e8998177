"""Orth: spelling checking for Python, over the ORTH shared library.

    import orth
    with orth.Session() as session:           # the bundled English lexicon
        result = session.check("recieve")     # CheckResult, false when wrong
        for s in session.suggest("recieve"):  # Suggestion(word, score)
            print(s.word, s.score)
        for finding in session.check_text(open("page.txt").read()):
            print(finding.line, finding.column, finding.word, finding.proposals)

Texts are Python str; the engine works in Windows-1252, and a word holding a
character it cannot hold raises EncodingError. Failed engine calls raise
OrthError, whose ``name`` is the result code's name.
"""

from ._library import LibraryNotFound, bundled_lexicon, library_path
from .constants import (DEFAULT_OPTIONS, Action, Check, Option, result_name)
from .correct import Candidate, Correction, Corrector, apply_corrections
from .errors import EncodingError, OrthError
from .session import CheckResult, Lexicon, Session, Suggestion
from .text import Finding, check_text, suggest_score

__version__ = "0.1.0"

__all__ = [
    "Action", "Candidate", "Check", "CheckResult", "Correction", "Corrector", "DEFAULT_OPTIONS",
    "EncodingError", "Finding", "Lexicon", "apply_corrections",
    "LibraryNotFound", "Option", "OrthError", "Session", "Suggestion", "bundled_lexicon",
    "check_text", "library_path", "result_name", "suggest_score",
]
