"""The package's constants are those of the library's public headers."""

import pathlib
import re

import orth.correct
from orth import constants
from orth.constants import Action, Check, Option

INCLUDE = pathlib.Path(__file__).resolve().parent.parent.parent / "include"

# Header constants the package has no name for: the engine's own "nothing to
# report" of its text walk, which no exported function returns, and the
# language of a new session, which the package reads from the session.
NOT_MIRRORED = {"KODA_CHECK_NO_ERROR", "KODA_DEFAULT_LANGUAGE"}


def header_constants(header, prefix):
    """Every constant the header defines (a number, a character or an
    expression in parentheses) whose name starts with the prefix, by value."""
    values = {}
    text = (INCLUDE / header).read_text(encoding="ascii")
    for name, body in re.findall(rf"^#define ({prefix}\w+) ([0-9'(].*?)(?:\s*/\*.*)?$", text,
                                 re.MULTILINE):
        expression = re.sub(r"\b(0x[0-9A-Fa-f]+|\d+)u\b", r"\1", body)
        expression = re.sub(r"'(.)'", lambda m: str(ord(m.group(1))), expression)
        values[name] = eval(expression, {"__builtins__": {}}, dict(values))
    return values


def package_constants():
    """The package's constants under the header's names."""
    named = {"KODA_MAX_WORD": constants.MAX_WORD, "KODA_WORD_BUFFER": constants.WORD_BUFFER,
             "KODA_MAX_SUGGESTIONS": constants.MOST_SUGGESTIONS,
             "KODA_SUGGESTION_BUFFER": constants.SUGGESTION_BUFFER,
             "KODA_DEFAULT_OPTIONS": int(constants.DEFAULT_OPTIONS),
             "KODA_OPT_LANGUAGE": constants.OPTION_LANGUAGE}
    named.update({f"KODA_OPT_{name}": int(bit) for name, bit in Option.__members__.items()})
    named.update({f"KODA_CHECK_{name}": int(bit) for name, bit in Check.__members__.items()})
    named.update({f"KODA_ACTION_{action.name}": ord(action.value) for action in Action})
    named.update({name: code for code, name in constants.RESULT_NAMES.items()})
    return named


def test_the_package_has_every_constant_of_the_public_header_with_its_value():
    header = header_constants("orth.h", "KODA_")
    assert NOT_MIRRORED <= header.keys()
    assert package_constants() == {n: v for n, v in header.items() if n not in NOT_MIRRORED}


def test_the_correction_records_have_the_layers_sizes_and_sources():
    header = header_constants("orth_correct.h", "ORTH_CORRECT_")
    assert orth.correct.WORD_SIZE == header.pop("ORTH_CORRECT_WORD_SIZE")
    assert orth.correct.DEFAULT_MIN_CONFIDENCE == header.pop("ORTH_CORRECT_DEFAULT_MIN_CONFIDENCE")
    sources = {n[len("ORTH_CORRECT_"):].lower().replace("_", "-"): v for n, v in header.items()}
    assert {orth.correct.source_name(v): v for v in sources.values()} == sources
