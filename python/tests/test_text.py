"""The package's text checks against the orth command's on the same texts."""

import pytest

import orth
from conftest import command_findings

PLAIN = (
    "Teh mornlng newspapcrs sald the well-knwon storv.\n"
    "Mr. Smith and Ph.D. students met at 3.14 p.m. in Paris, the U.S.A. and e.g. Bogotá.\n"
    "The dogs' bowls, O'Neil's hat, it' and rock- and -known and contributer's idea.\n"
    "Düsseldorf’s shops and the café’s terrace; naïve aperçu, Œuvre.\n"
    "Greek Ωmega splits wo\u4e2drds; CRLF lines\r\nend here\r\n"
    "paris and PARIS and pARIS and abc12def and 12abc and HEllo McDonald iPhone\n"
    "mail john.smith@example.com or see https://www.example.com/index.html?q=1 now\n"
    "the the word, the, the end. in\nin again; HEllo HEllo, NASA NASA, 42 42, Teh Teh.\n"
    "a very longwordthatgoesonandonbeyondeightycharacterswithoutanybreakatallforeverandeverandeveragain end\n"
)

HTML = "<p>a <b>wrod</b> &eacute;cole x&foo;y caf&eacute; &#146;tis don&#146;t</p>\n" \
       "<a href=\"http://exmple.com\">lnk</a> &amp; mornlng\n"


def engine_defaults(arguments, engine_order=True):
    """The command's arguments for a session with the engine's own defaults:
    the command turns ignore-domain-names on by itself."""
    arguments = ["--suggestions", "5", *arguments] + (["--engine-order"] if engine_order else [])
    if "ignore-domain-names" not in arguments:
        arguments += ["--unset", "ignore-domain-names"]
    return arguments


def python_findings(text, options, lexicons=(), engine_order=True):
    with orth.Session(lexicons, options=options) as session:
        return [f.as_json() for f in
                session.check_text(text, suggestions=5, engine_order=engine_order)]


def without_file(records):
    return [{k: v for k, v in r.items() if k != "file"} for r in records]


CASES = [
    (PLAIN, []),
    (PLAIN, ["--set", "report-doubled-word"]),
    (PLAIN, ["--set", "ignore-domain-names"]),
    (PLAIN, ["--set", "report-mixed-digits", "--set", "report-mixed-case"]),
    (PLAIN, ["--set", "split-contractions", "--unset", "split-hyphenated"]),
    (PLAIN, ["--unset", "case-sensitive", "--set", "report-doubled-word"]),
    (PLAIN, ["--set", "report-doubled-word", "--set", "ignore-mixed-case", "--set",
             "ignore-all-caps", "--set", "ignore-capped-words", "--unset", "ignore-non-alpha"]),
    (PLAIN, ["--unset", "accented-capitals", "--set", "ignore-all-caps"]),
    (PLAIN, ["--set", "run-together", "--unset", "strip-possessives"]),
    (HTML, ["--set", "html"]),
    (HTML, ["--set", "html", "--set", "ignore-domain-names", "--set", "report-doubled-word"]),
    (HTML, []),
]


def options_of(arguments):
    options = {}
    for flag, name in zip(arguments[::2], arguments[1::2]):
        options[name] = flag == "--set"
    return options


@pytest.mark.parametrize("text, arguments", CASES)
def test_findings_are_those_of_the_command(tmp_path, clean_home, orth_command, text, arguments):
    path = tmp_path / "text.txt"
    path.write_bytes(text.encode("utf-8"))
    expected = command_findings(orth_command, [path], engine_defaults(arguments))
    assert expected, "the text has findings"
    assert python_findings(text, options_of(arguments)) == without_file(expected)


@pytest.mark.parametrize("text", [PLAIN, HTML])
def test_proposals_are_the_correction_layers_as_with_the_command(tmp_path, clean_home,
                                                                  orth_command, text):
    path = tmp_path / "text.txt"
    path.write_bytes(text.encode("utf-8"))
    expected = command_findings(orth_command, [path], engine_defaults([], engine_order=False))
    found = python_findings(text, {}, engine_order=False)
    assert found == without_file(expected)
    # The layer's ranking differs from the engine's.
    assert found != python_findings(text, {})


def test_findings_of_a_text_lexicon_with_changes(tmp_path, clean_home, orth_command):
    lexicon = tmp_path / "changes.lex"
    lexicon.write_bytes("#LID 24941\r\ncolour\tAcolor\r\nrecieve\tcreceive\r\nOrthx\ti\r\n"
                        "teh\te\r\n".encode("cp1252"))
    text = "Colour and COLOUR, recieve and Orthx; teh well-colour end.\n"
    path = tmp_path / "text.txt"
    path.write_text(text, encoding="utf-8")
    expected = command_findings(orth_command, [path],
                                engine_defaults(["--lexicon", str(lexicon)]))
    assert any(r["replacement"] for r in expected)
    assert python_findings(text, {}, [lexicon]) == without_file(expected)


def test_a_finding_names_its_place_and_kinds(session):
    text = "Fine text.\n  Teh paris\n"
    first, second = session.check_text(text)
    assert (first.offset, first.line, first.column, first.word) == (13, 2, 3, "Teh")
    assert first.kind == "misspelled" and first.replacement is None
    assert (second.line, second.column, second.kinds) == (2, 7, ["capitalization", "misspelled"])
    assert second.replacement == "Paris" and second.proposals[0].word == "Paris"
    assert list(session.check_text("", suggestions=0)) == []
    assert [f.proposals for f in session.check_text("mornlng", suggestions=0)] == [()]
    with pytest.raises(ValueError):
        list(session.check_text("x", suggestions=6))


def test_proposals_follow_a_lexicon_that_changes(session):
    def proposals():
        [finding] = session.check_text("Orthografix\n", suggestions=5)
        return [p.word for p in finding.proposals]

    assert "Orthographix" not in proposals()
    session.create_lexicon().add("Orthographix")
    assert "Orthographix" in proposals()
