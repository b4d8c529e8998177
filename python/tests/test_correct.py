"""The correction layer's binding."""

import pytest

import orth
import orth.correct


@pytest.fixture
def corrector(session):
    with orth.correct.Corrector(session) as c:
        yield c


def test_a_misread_word_gets_ranked_candidates(corrector):
    candidates = corrector.word("rnorning")
    assert candidates[0].word == "morning"
    assert all(0 <= c.confidence <= 1 for c in candidates)
    assert [c.confidence for c in candidates] == sorted((c.confidence for c in candidates),
                                                        reverse=True)
    assert {c.source for c in candidates} <= {"auto-change", "ocr", "typing", "engine", "split",
                                              "stray-mark"}
    assert [c.word for c in corrector.word("rnorning", most=1)] == ["morning"]
    assert corrector.word("rnorning", most=0) == []
    with pytest.raises(orth.EncodingError):
        corrector.word("Ωmega")


def test_a_text_is_corrected_at_the_offsets_of_its_str(corrector):
    text = "Ωmega: tbe rnorning café’s newspapcrs.\n"
    corrections = corrector.text(text, min_confidence=0.5)
    fixed = orth.correct.apply_corrections(text, corrections)
    assert fixed == "Ωmega: the morning café’s newspapers.\n"
    assert [text[c.offset:c.end] for c in corrections] == ["tbe", "rnorning", "newspapcrs"]
    strict = corrector.text(text, min_confidence=1)
    assert len(strict) < len(corrections)


def test_auto_changes_of_the_session_come_first(session):
    session.create_lexicon().add("colour", orth.Action.AUTO_CHANGE, "color")
    with orth.correct.Corrector(session) as corrector:
        best = corrector.word("colour")[0]
        assert (best.word, best.confidence, best.source) == ("color", 1.0, "auto-change")
        [change] = corrector.text("The colour.", min_confidence=1)
        assert change.replacement == "color"


def test_failures_raise_with_the_result_code_name(tmp_path, session):
    with pytest.raises(orth.OrthError) as raised:
        orth.correct.Corrector(session, tmp_path)
    assert raised.value.name == "KODA_ERR_OPEN_FAILED"
    corrector = orth.correct.Corrector(session)
    corrector.close()
    corrector.close()
    with pytest.raises(ValueError):
        corrector.word("tbe")
    with pytest.raises(ValueError):
        orth.correct.apply_corrections("ab", [orth.correct.Correction(0, 2, "x", 1, "ocr"),
                                              orth.correct.Correction(1, 1, "y", 1, "ocr")])


def test_text_checks_rank_alike_whatever_the_layer_corrected_before():
    text = "Tbe rnorning mornlng newspapcrs.\n"
    with orth.Session() as fresh:
        expected = list(fresh.check_text(text, suggestions=5))
    with orth.Session() as used:
        used.corrector().text("mornlng rnorning mornings, the mornings of mornlng.\n" * 20)
        assert list(used.check_text(text, suggestions=5)) == expected
    assert expected[1].proposals[0].word == "morning"


def test_the_source_weighs_the_error_models(session):
    # f typed for the d beside it, or a g read as a p.
    with orth.correct.Corrector(session, source="typing") as typed, \
            orth.correct.Corrector(session) as read:
        assert typed.source == "typing" and read.source == "ocr"
        assert typed.word("frops")[0].word == "drops"
        assert read.word("frops")[0].word == "frogs"
    with pytest.raises(ValueError, match="typing"):
        orth.correct.Corrector(session, source="keyboard")
    # A session's text checks rank as typed text unless told otherwise.
    with orth.Session(source="ocr") as read_session:
        assert read_session.suggest("frops")[0].word == "frogs"
    assert session.suggest("frops")[0].word == "drops"
    with pytest.raises(ValueError, match="typing"):
        orth.Session(source="print")
