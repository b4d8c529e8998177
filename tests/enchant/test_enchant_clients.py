"""Orth through Enchant's own clients: enchant-lsmod-2, enchant-2 -a, and
pyenchant's Dict and SpellChecker, each in a process of its own, against the
answers of orth check for the same words.

scripts/run-enchant-tests runs these in a mount namespace in which Enchant's
provider folder holds the installed enchant_orth.so and the tests' decoy
provider (which takes every word) and nothing else; each test has its own
Enchant configuration folder (enchant.ordering) and home (the personal
lexicon). The environment names the installed orth command (ORTH_TEST_ORTH)
and the bundled folder (ORTH_TEST_LEXICONS)."""

import json
import os
import pathlib
import subprocess
import sys

import pytest

ORTH = os.environ.get("ORTH_TEST_ORTH", "")
LEXICONS = pathlib.Path(os.environ.get("ORTH_TEST_LEXICONS", "/nonexistent"))
SOURCE = pathlib.Path(__file__).resolve().parents[2]

pytestmark = pytest.mark.skipif(
    not ORTH, reason="run by scripts/run-enchant-tests, which installs the provider")

# Orth for English, the decoy for every other language that it has: a word
# the decoy answers is always right, so a finding shows that Orth answered.
ORDERING = "*:decoy,orth\nen_US:orth,decoy\n"


@pytest.fixture
def env(tmp_path):
    config = tmp_path / "enchant"
    config.mkdir()
    (config / "enchant.ordering").write_text(ORDERING)
    home = tmp_path / "home"
    home.mkdir()
    return dict(os.environ, ENCHANT_CONFIG_DIR=str(config), HOME=str(home),
                XDG_CONFIG_HOME=str(home / ".config"), LC_ALL="C.UTF-8")


def run(args, env, text=""):
    done = subprocess.run(args, input=text, capture_output=True, text=True, env=env,
                          timeout=300)
    assert done.returncode in (0, 1), done.stderr
    return done.stdout


def orth_check(words, env):
    """orth check's finding and its five proposals for each word, given one a line."""
    found = {}
    out = run([ORTH, "check", "--json", "--suggestions", "5", "-"], env,
              "".join(w + "\n" for w in words))
    for line in out.splitlines():
        finding = json.loads(line)
        if "doubled-word" in finding["kinds"]:
            continue
        found[finding["word"]] = [s["word"] for s in finding["suggestions"]]
    return {w: found.get(w) for w in words}


def python_enchant(words, env, tag="en_US"):
    """pyenchant's Dict in a process of its own: (provider, {word: proposals or None})."""
    script = """
import enchant, json, sys
words = json.load(sys.stdin)
d = enchant.Dict(sys.argv[1])
print(json.dumps([d.provider.name,
                  {w: None if d.check(w) else d.suggest(w) for w in words}]))
"""
    provider, answers = json.loads(
        run(["/usr/bin/python3", "-c", script, tag], env, json.dumps(words)))
    return provider, answers


def thousand_words():
    """500 words of the English word list and 500 misspellings made from others,
    some of them Capitalised or in capitals."""
    listed = [w for w in (SOURCE / "data/en_US/words.txt").read_text().split()
              if w.isascii() and w.isalpha() and w.islower() and 4 <= len(w) <= 12]
    step = len(listed) // 1000
    picked = listed[::step][:1000]
    words = picked[0::2]
    for k, w in enumerate(picked[1::2]):
        i = 1 + k % (len(w) - 2)
        edits = [w[:i] + w[i + 1] + w[i] + w[i + 2:],  # two letters swapped
                 w[:i] + w[i + 1:],                    # a letter dropped
                 w[:i] + w[i] + w[i:],                 # a letter doubled
                 w[:i] + ("e" if w[i] != "e" else "a") + w[i + 1:]]  # one changed
        words.append(edits[k % 4])
    # Every seventh word Capitalised and every thirteenth in capitals, as
    # words at the start of a sentence and in headings come.
    return [w.upper() if k % 13 == 0 else w.capitalize() if k % 7 == 0 else w
            for k, w in enumerate(words)]


def test_lsmod_lists_every_bundled_lexicon_and_the_ordering_chooses(env, tmp_path):
    assert "orth (Orth Provider)" in run(["enchant-lsmod-2"], env)
    listed = run(["enchant-lsmod-2", "-list-dicts"], env)
    bundled = sorted(p.stem.replace("-", "_") for p in LEXICONS.glob("*.clx"))
    assert bundled, LEXICONS
    for tag in bundled:
        assert f"{tag} (" in listed, tag
    assert run(["enchant-lsmod-2", "-lang", "en_US"], env).strip() == "en_US (orth)"
    (pathlib.Path(env["ENCHANT_CONFIG_DIR"]) / "enchant.ordering").write_text("en_US:decoy,orth\n")
    assert run(["enchant-lsmod-2", "-lang", "en_US"], env).strip() == "en_US (decoy)"


def test_pipe_gives_the_findings_and_proposals_of_orth_check(env):
    words = ["hello", "helo", "wrold", "recieve", "paris", "the", "teh", "naïve", "façade",
             "mornlng", "newspapcrs"]
    expected = orth_check(words, env)
    out = run(["enchant-2", "-a", "-d", "en_US"], env, "".join(w + "\n" for w in words))
    answers = [line for line in out.splitlines()[1:] if line]
    assert len(answers) == len(words), out
    for word, answer in zip(words, answers):
        if expected[word] is None:
            assert answer == "*", (word, answer)
        elif expected[word]:
            head, proposals = answer.split(": ", 1)
            assert head.split()[:2] == ["&", word], answer
            assert proposals.split(", ") == expected[word], word
        else:
            assert answer.split()[:2] == ["#", word], answer


def test_python_dict_agrees_with_orth_check_on_a_thousand_words(env):
    words = thousand_words()
    expected = orth_check(words, env)
    provider, answers = python_enchant(words, env)
    assert provider == "orth"
    verdicts = [w for w in words if (answers[w] is None) != (expected[w] is None)]
    assert verdicts == [], "verdicts differ"
    reported = [w for w in words if expected[w] is not None]
    assert len(reported) > 300  # most misspellings are no words
    firsts = [w for w in reported if answers[w][:1] != expected[w][:1]]
    assert firsts == [], "first proposals differ"
    lists = [w for w in reported if answers[w] != expected[w]]
    assert lists == [], "proposal lists differ"


def test_spell_checker_over_a_text_finds_what_orth_check_finds(env):
    text = (SOURCE / "data/sample.txt").read_text()
    script = """
import json, sys
from enchant.checker import SpellChecker
checker = SpellChecker("en_US")
checker.set_text(sys.stdin.read())
print(json.dumps([[e.word, e.suggest()[:1]] for e in checker]))
"""
    found = json.loads(run(["/usr/bin/python3", "-c", script], env, text))
    out = run([ORTH, "check", "--json", "--suggestions", "5", "-"], env, text)
    expected = [[f["word"], [s["word"] for s in f["suggestions"]][:1]]
                for f in map(json.loads, out.splitlines()) if "doubled-word" not in f["kinds"]]
    assert found and found == expected


def test_a_word_added_through_one_client_is_accepted_by_the_next(env):
    # enchant-2's pipe adds to the personal lexicon (*) and saves (#).
    run(["enchant-2", "-a", "-d", "en_US"], env, "*orthpipeword\n#\n")
    lexicon = pathlib.Path(env["XDG_CONFIG_HOME"]) / "orth" / "user.lex"
    assert "orthpipeword" in lexicon.read_text(encoding="cp1252")
    add = "import enchant; d = enchant.Dict('en_US'); d.add('orthpythonword'); d.remove('hello')"
    run(["/usr/bin/python3", "-c", add], env)
    # A word removed from the dictionary is excluded in the personal lexicon.
    assert orth_check(["hello"], env)["hello"] is not None
    for word in ["orthpipeword", "orthpythonword"]:
        assert python_enchant([word], env)[1] == {word: None}, word
        assert run(["enchant-2", "-a", "-d", "en_US"], env, word + "\n").splitlines()[1] == "*"
        # orth check reads the same personal lexicon.
        assert orth_check([word], env) == {word: None}, word


def test_other_languages_answer_through_orth(env):
    (pathlib.Path(env["ENCHANT_CONFIG_DIR"]) / "enchant.ordering").write_text("*:orth\n")
    for tag, word, wrong in [("de_DE", "Straße", "Strase"), ("fr_FR", "façade", "facade"),
                             ("es_ES", "año", "anyo")]:
        if not (LEXICONS / f"{tag}.clx").exists():
            continue
        provider, answers = python_enchant([word, wrong], env, tag)
        assert provider == "orth" and answers[word] is None and answers[wrong], (tag, answers)
