#!/usr/bin/env python3
"""Tests of the word pairs that count-words.py counts for the layer's context
model: which words make a pair, and what the pruned file keeps.

    python3 -m unittest discover -s bench/languages -p 'test_*.py'
"""
import collections
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SPEC = importlib.util.spec_from_file_location("count_words", os.path.join(HERE, "count-words.py"))
count_words = importlib.util.module_from_spec(SPEC)
SPEC.loader.exec_module(count_words)


class ContextTest(unittest.TestCase):
    def test_pairs_are_words_side_by_side_as_the_layer_reads_them(self):
        cases = [
            # Lower case, a compound whole, a noun in small letters.
            ("Die Haustür ist zu", {"die haustür", "haustür ist", "ist zu"}),
            # An apostrophe inside keeps one word (either apostrophe).
            ("de l\u2019homme et l'arbre", {"de l'homme", "l'homme et", "et l'arbre"}),
            # One line end joins; a blank line, a mark or a number parts.
            ("eins\nzwei", {"eins zwei"}),
            ("eins\n\nzwei", set()),
            ("eins, zwei", set()),
            ("Version 2 ist", set()),
        ]
        for text, pairs in cases:
            with self.subTest(text=text):
                _, found, _ = count_words.context(text)
                self.assertEqual(set(found), pairs)

    def test_a_word_is_capitalised_only_after_another_of_its_sentence(self):
        found, _, capitalised = count_words.context("Werte sind Werte. Die Werte, Werte")
        self.assertEqual(found["werte"], 4)
        # After sind and Die; not at the start of the text, nor after a comma.
        self.assertEqual(capitalised, collections.Counter({"Werte": 2}))


class PairsFileTest(unittest.TestCase):
    def test_the_file_fits_and_keeps_the_words_of_its_pairs(self):
        found = collections.Counter({"w%d" % k: 2 + k % 7 for k in range(400)})
        pairs = collections.Counter({"w%d w%d" % (k, k + 1): 2 + k % 9 for k in range(399)})
        budget = 3000
        least_word, least_pair = count_words.least_counts(found, pairs, budget)
        kept = [k for k, c in list(found.items()) + list(pairs.items())
                if c >= (least_pair if " " in k else least_word)]
        self.assertLessEqual(sum(count_words.line_bytes(k, 0) for k in kept), budget)
        self.assertLessEqual(least_word, least_pair)
        self.assertGreater(least_pair, count_words.MIN_COUNT)

    def test_a_capitalised_word_is_kept_where_the_prose_often_writes_it_so(self):
        found = collections.Counter({"werte": 100, "starten": 100, "suivant": 100})
        capitalised = collections.Counter({"Werte": 60, "Starten": 5, "Suivant": 4})
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "xx.bigrams")
            count_words.write_pairs(path, "de", found, collections.Counter(), capitalised, 1)
            with open(path, encoding="cp1252") as f:
                lines = f.read().split("\n")
        self.assertEqual(lines[0], "#orth-bigrams 1")
        entries = {line for line in lines if line and not line.startswith("#")}
        # Capitalised 5 times in 100 is one time in 20: kept; 4 in 100 is not.
        self.assertEqual(entries, {"werte\t100", "starten\t100", "suivant\t100", "Werte\t60",
                                   "Starten\t5"})


if __name__ == "__main__":
    unittest.main()
