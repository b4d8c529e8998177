import subprocess
import threading

import pytest

import orth
from orth import Action, Check, Option


def test_words_are_checked_in_and_out_as_str(session):
    assert session.check("receive")
    wrong = session.check("recieve")
    assert not wrong and wrong.result == Check.MISSPELLED and wrong.replacement is None
    capital = session.check("paris")
    assert capital.result == Check.MISSPELLED | Check.CAPITALIZATION
    assert capital.replacement == "Paris"
    assert session.check("Düsseldorf") and session.check("aperçu")
    assert not session.check("naïve")
    assert "Düsseldorf" in [s.word for s in session.suggest("Dusseldorf")]


@pytest.mark.parametrize("word, bad", [
    ("Ωmega", [(0, "Ω")]),
    ("ab\u4e2dc\u0416", [(2, "\u4e2d"), (4, "\u0416")]),
    ("a\0b", [(1, "\0")]),
])
def test_characters_windows_1252_cannot_hold_are_reported(session, word, bad):
    with pytest.raises(orth.EncodingError) as raised:
        session.check(word)
    assert raised.value.characters == bad
    with pytest.raises(orth.EncodingError):
        session.suggest(word)


def test_characters_of_the_upper_half_go_through(session):
    # The euro sign, typographic quotes and Œ have Windows-1252 bytes above 0x7F.
    assert session.check("€").ok
    assert session.check("Œuvre").word == "Œuvre"


def test_engine_order_gives_the_library_scores(session):
    suggestions = session.suggest("teh", engine_order=True)
    assert 1 <= len(suggestions) <= 5
    assert orth.Suggestion("the", 66) in suggestions
    # orth.suggest_score gives the scores the library gives its suggestions.
    assert orth.suggest_score(b"", b"the") == 0
    for word in ("teh", "speling", "recieve", "Helo", "Dusseldorf", "aperqu"):
        for s in session.suggest(word, engine_order=True):
            assert orth.suggest_score(word.encode("cp1252"), s.word.encode("cp1252")) == s.score
    with pytest.raises(ValueError):
        session.suggest("teh", depth=-1)


def test_suggestions_are_ranked_as_orth_suggest_ranks_them(session, orth_command, clean_home):
    words = ["teh", "recieve", "mornlng", "Dusseldorf", "speling", "receive"]
    run = subprocess.run([str(orth_command), "suggest", *words], capture_output=True, text=True,
                         encoding="utf-8")
    for word, line in zip(words, run.stdout.splitlines()):
        listed = ", ".join(f"{s.word} ({s.score})" for s in session.suggest(word))
        assert line == f"{word}: {listed}"
    assert session.suggest("teh")[0].word == "the"


def test_text_lexicons_take_words_with_actions(tmp_path):
    path = tmp_path / "mine.lex"
    with orth.Session() as session:
        mine = session.create_lexicon(path)
        mine.add("Orthographix")
        mine.add("colour", Action.AUTO_CHANGE, "color")
        mine.add("recieve", "C", "receive")
        mine.add("naïveté")
        assert session.check("Orthographix")
        assert session.check("naïveté")
        change = session.check("colour")
        assert change.result == Check.AUTO_CHANGE and change.replacement == "color"
        conditional = session.check("RECIEVE")
        assert conditional.result == Check.CONDITIONAL_CHANGE
        assert conditional.replacement == "RECEIVE"
    # The file holds Windows-1252 text, and a new session reads the words back.
    assert "naïveté\ti".encode("cp1252") in path.read_bytes()
    with orth.Session([path]) as session:
        assert session.check("naïveté") and session.check("Orthographix")


def test_a_memory_lexicon_lives_as_long_as_its_session():
    with orth.Session() as session:
        temporary = session.create_lexicon()
        temporary.add("zzyzx")
        assert session.check("zzyzx")
        temporary.close()
        temporary.close()
        assert not session.check("zzyzx")
        with pytest.raises(ValueError):
            temporary.add("again")


@pytest.mark.parametrize("word, action, other", [
    ("word", "x", None),                     # unknown action
    ("word", Action.AUTO_CHANGE, None),      # a change needs its replacement
    ("word", Action.IGNORE, "other"),        # an accepted word takes none
    ("two words", Action.IGNORE, None),      # an entry is one word
    ("tab\tin", Action.IGNORE, None),        # would not read back from the file
    ("line\nbreak", Action.IGNORE, None),
    ("", Action.IGNORE, None),
    ("x" * 81, Action.IGNORE, None),
    ("colour", Action.AUTO_CHANGE, "co lor"),
])
def test_bad_additions_are_refused_before_the_engine(tmp_path, session, word, action, other):
    path = tmp_path / "mine.lex"
    lexicon = session.create_lexicon(path)
    before = path.read_bytes()
    with pytest.raises(ValueError):
        lexicon.add(word, action, other)
    assert path.read_bytes() == before


def test_engine_failures_raise_with_the_result_code_name(tmp_path, session):
    with pytest.raises(orth.OrthError) as raised:
        session.open_lexicon(tmp_path / "missing.lex")
    assert (raised.value.code, raised.value.name) == (-4, "KODA_ERR_OPEN_FAILED")
    assert "KODA_ERR_OPEN_FAILED" in str(raised.value)

    bundled = session.lexicons[0]
    with pytest.raises(orth.OrthError) as raised:
        bundled.add("compressed")
    assert raised.value.name == "KODA_ERR_UNSUPPORTED"

    existing = tmp_path / "exists.lex"
    existing.write_bytes(b"")
    with pytest.raises(orth.OrthError) as raised:
        session.create_lexicon(existing)
    assert raised.value.name == "KODA_ERR_FILE_EXISTS"

    garbage = tmp_path / "bad.clx"
    garbage.write_bytes(b"\x57\x00\x05\x01" + b"\xff" * 40)
    with pytest.raises(orth.OrthError) as raised:
        session.open_lexicon(garbage)
    assert raised.value.code < 0
    with pytest.raises(IsADirectoryError):
        session.open_lexicon(tmp_path)


def test_options_are_read_and_set_by_bit_or_name(session):
    assert session.options == orth.DEFAULT_OPTIONS
    assert session.get_option(Option.CASE_SENSITIVE)
    assert session.set_option("ignore-domain-names") is False
    assert session.set_option(Option.IGNORE_DOMAIN_NAMES, False) is True
    assert not session.check("john.smith")
    session.set_option("KODA_OPT_IGNORE_DOMAIN_NAMES")
    assert session.check("www.example.com")
    session.options = Option.SPELL_CHECK
    assert session.options == Option.SPELL_CHECK
    with pytest.raises(ValueError):
        session.set_option("no-such-option")
    assert session.language == "am"
    session.language = "de"
    assert session.language == "de"
    session.language = 0xFFFF
    assert session.language == 0xFFFF
    with pytest.raises(ValueError):
        session.language = "German"


def test_an_accented_capital_gets_its_unaccented_form_only_when_refused():
    with orth.Session(options={"accented-capitals": False}) as session:
        refused = session.check("DÜSSELDORF")
        assert refused.result == Check.MISSPELLED and refused.replacement == "DUSSELDORF"
        # Misspelled for its letters, not its accent: the buffer only repeats it.
        assert session.check("Ärger").replacement is None
    with orth.Session() as session:
        assert session.check("DÜSSELDORF")


def test_sessions_and_options_are_independent():
    with orth.Session(options={"ignore-all-caps": True}) as first, orth.Session() as second:
        assert first.check("QWXZ") and not second.check("QWXZ")


def test_a_closed_session_is_refused():
    session = orth.Session(bundled=False)
    lexicon = session.create_lexicon()
    session.close()
    session.close()
    assert session.id is None and lexicon.id is None
    with pytest.raises(ValueError):
        session.check("word")
    with pytest.raises(ValueError):
        lexicon.add("word")


def test_the_bundled_lexicon_is_found_or_named(monkeypatch, tmp_path):
    found = orth.bundled_lexicon()
    assert found.name == "en_US.clx" and found.is_file()
    monkeypatch.setenv("ORTH_LEXICON_DIR", str(tmp_path))
    (tmp_path / "en_US.clx").write_bytes(found.read_bytes())
    assert orth.bundled_lexicon() == tmp_path / "en_US.clx"
    with pytest.raises(FileNotFoundError) as raised:
        orth.bundled_lexicon("xx_XX.clx")
    assert str(tmp_path) in str(raised.value)
    with orth.Session(bundled=tmp_path / "en_US.clx") as session:
        assert session.check("receive")
    with orth.Session(bundled=False) as session:
        assert not session.check("receive")


def test_sessions_in_several_threads_give_the_same_answers():
    words = ["receive", "recieve", "paris", "naïve", "teh", "well-knwon", "colour"] * 20
    with orth.Session() as reference:
        expected = [reference.check(w) for w in words]
    results, failures = {}, []

    def run(index):
        try:
            with orth.Session() as own:
                results[index] = [own.check(w) for w in words]
                own.suggest("recieve")
        except Exception as error:  # reported below
            failures.append(error)

    threads = [threading.Thread(target=run, args=(i,)) for i in range(6)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not failures
    assert all(results[i] == expected for i in range(6))


def _bundled(name):
    try:
        return orth._library.bundled_dictionary(name)
    except FileNotFoundError:
        pytest.skip(f"{name} is not built (its Debian word list is not installed)")


def test_a_dictionary_opens_in_the_place_of_english_with_its_defaults():
    _bundled("fr_FR")
    with orth.Session(dictionary="fr_FR") as french:
        assert french.check("maison").ok and not french.check("house").ok
        assert french.check("l'homme").ok and french.check("qu'il").ok
        assert Option.SPLIT_CONTRACTIONS in french.options
        assert Option.STRIP_POSSESSIVES not in french.options
        # The text checks propose what suggest ranks first.
        found = list(french.check_text("la maisson\n"))
        assert [f.word for f in found] == ["maisson"]
        assert found[0].proposals[0].word == french.suggest("maisson")[0].word
    with orth.Session(dictionary="fr_FR", options={"split-contractions": False}) as plain:
        assert not plain.check("l'homme").ok
    with orth.Session(dictionary=["fr_FR", "en_US"]) as both:
        assert both.check("maison").ok and both.check("house").ok
        assert Option.STRIP_POSSESSIVES in both.options


def test_suggestions_rank_with_the_models_of_the_sessions_one_language():
    _bundled("de_DE")
    _bundled("fr_FR")
    with orth.Session(dictionary="de_DE") as german:
        assert german.layer_language == "de_DE"
        ranked = german.suggest("Strase")
        assert ranked[0].word == "Stra\u00dfe"
        assert ranked != german.suggest("Strase", engine_order=True)
        assert german.corrector().word("Strase")[0].word == "Stra\u00dfe"
    # Two languages other than English: the engine's order, and no corrector.
    with orth.Session(dictionary=["de_DE", "fr_FR"]) as both:
        assert both.layer_language is None
        assert both.suggest("Strase") == both.suggest("Strase", engine_order=True)
        with pytest.raises(ValueError):
            both.corrector()


@pytest.mark.parametrize("name, error", [("xx_XX", FileNotFoundError),
                                         ("../en_US", ValueError), ("/etc/passwd", ValueError)])
def test_a_dictionary_is_a_bundled_name(name, error):
    with pytest.raises(error):
        orth.Session(dictionary=name)
