#!/usr/bin/env python3
"""Tests of the test words and slips the language benchmark draws (words.py).

    python3 -m unittest discover -s bench/languages -p 'test_*.py'
"""
import os
import random
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import words  # noqa: E402


def one_edit(word, typo, kind):
    """True when typo is word with one edit of this kind."""
    n = len(word)
    if kind == "insert":
        return any(typo[:i] + typo[i + 1:] == word for i in range(len(typo)))
    if kind == "delete":
        return any(word[:i] + word[i + 1:] == typo for i in range(n))
    if kind == "substitute":
        return len(typo) == n and sum(a != b for a, b in zip(word, typo)) == 1
    return any(word[:i] + word[i + 1] + word[i] + word[i + 2:] == typo and word[i] != word[i + 1]
               for i in range(n - 1))


class Slips(unittest.TestCase):
    def test_each_slip_is_one_edit_of_its_kind_outside_the_list(self):
        listed = {"haus", "maus", "hass", "straße"}
        for word in ["Haus", "Straße", "über", "der", "GmbH"]:
            rng = random.Random(word)
            for _ in range(40):
                typo, kind = words.slip(word, rng, words.alphabet("de_DE"), listed)
                with self.subTest(word=word, typo=typo):
                    self.assertTrue(one_edit(word.lower(), typo.lower(), kind))
                    self.assertNotIn(typo.lower(), listed)
                    self.assertNotEqual(typo.lower(), word.lower())

    def test_a_capitalised_word_keeps_its_capital(self):
        rng = random.Random(1)
        for _ in range(40):
            typo, _ = words.slip("Übersetzer", rng, words.alphabet("de_DE"), set())
            self.assertTrue(typo[0].isupper() and typo[1:].islower(), typo)

    def test_substitutes_come_from_the_language_s_alphabet(self):
        rng = random.Random(2)
        for name, own in [("da_DK", "æøå"), ("es_ES", "ñ"), ("fr_FR", "œç")]:
            letters = set(words.alphabet(name))
            self.assertTrue(set(own) <= letters)
            for _ in range(40):
                typo, _ = words.slip("abcde", rng, words.alphabet(name), set())
                self.assertTrue(set(typo) <= letters, typo)

    def test_no_slip_when_every_edit_is_a_word(self):
        # Over the alphabet "ab", every single edit of "ab" is listed.
        listed = {"ab", "ba", "a", "b", "aab", "bab", "abb", "aba", "bb", "aa"}
        self.assertIsNone(words.slip("ab", random.Random(3), "ab", listed))


class Candidates(unittest.TestCase):
    def test_which_prose_words_are_candidates(self):
        listed = {"die", "Straße", "nass", "col·lecció", "ab", "GmbH"}
        cases = [
            ("die Straße", "de_DE", {"die": 1, "Straße": 1}),
            ("Die Nass nass", "de_DE", {"die": 1, "nass": 2}),  # capital at a sentence's start
            ("DIE STRASSE", "de_DE", {}),  # capitals the list lacks
            ("ab Ab GmbH", "de_DE", {"GmbH": 1}),  # too short; listed as written
            ("die3die straße", "de_DE", {"die": 2}),  # digits split; a listed noun's case kept
            ("una col·lecció", "ca_ES", {"col·lecció": 1}),  # Catalan's middle dot inside
            ("una col·lecció", "de_DE", {}),
        ]
        for text, name, expected in cases:
            with self.subTest(text=text, name=name):
                self.assertEqual(dict(words.candidates([text], name, listed)), expected)

    def test_the_sample_is_weighted_and_fixed_by_its_seed(self):
        counts = {"often": 10000, **{"w%d" % i: 1 for i in range(50)}}
        first = words.weighted_sample(counts, 5, random.Random(7))
        self.assertEqual(first, words.weighted_sample(counts, 5, random.Random(7)))
        self.assertIn("often", first)
        self.assertEqual(len(set(first)), 5)
        self.assertEqual(sorted(words.weighted_sample(counts, 99, random.Random(7))), sorted(counts))


@unittest.skipUnless(os.path.exists("/usr/share/dict/ngerman"), "the German list is not installed")
class Command(unittest.TestCase):
    def test_rows_are_listed_words_with_unlisted_slips_and_repeat(self):
        german = words.bundled_words("de_DE")
        lowered = {w.lower() for w in german}
        with tempfile.TemporaryDirectory() as folder:
            prose = os.path.join(folder, "prose.txt")
            with open(prose, "w", encoding="utf-8") as f:
                f.write("Der Hund lief über die Straße. Die Straße war nass, der Hund auch.\n")
            outputs = []
            for run in range(2):
                out = os.path.join(folder, "de_DE-%d.tsv" % run)
                subprocess.run([sys.executable, os.path.join(HERE, "words.py"), "de_DE", out,
                                "--count", "99", "--prose", prose], check=True, capture_output=True)
                with open(out, encoding="utf-8") as f:
                    outputs.append(f.read())
            self.assertEqual(outputs[0], outputs[1])
            rows = [line.split("\t") for line in outputs[0].splitlines() if not line.startswith("#")]
            for word, typo, kind, count in rows:
                self.assertIn(word, german)
                self.assertNotIn(typo.lower(), lowered)
                self.assertTrue(one_edit(word.lower(), typo.lower(), kind), (word, typo, kind))
            self.assertEqual({r[0]: int(r[3]) for r in rows},
                             {"der": 2, "Hund": 2, "lief": 1, "über": 1, "die": 2, "Straße": 2,
                              "war": 1, "nass": 1, "auch": 1})


if __name__ == "__main__":
    unittest.main()
