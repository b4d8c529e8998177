"""The rules of the scripts that derive words for the bundled lexicons
(data/languages/make-oe.py, make-names.py), on small made-up inputs: the
scripts' own runs need Debian packages that a build does not."""

import gzip
import importlib.util
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # no cache beside the scripts in the source tree
FOLDER = Path(__file__).resolve().parent.parent / "data" / "languages"


def load(name):
    spec = importlib.util.spec_from_file_location(name.replace("-", "_"), FOLDER / name)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


oe = load("make-oe.py")
names = load("make-names.py")


class JoinedLetterTest(unittest.TestCase):
    def test_a_context_two_prose_words_show_spells_the_list_word(self):
        known = oe.known_contexts(["cœur", "cœurs", "sœur", "sœurs", "œil", "œillet", "mœlleux"])
        cases = [
            ("coeur", "cœur"),
            ("rancoeur", "rancœur"),  # the same letters around it, elsewhere in the word
            ("soeurette", "sœurette"),
            ("trompe-l'oeil", "trompe-l'œil"),  # a part's start is a word's start
            ("oeil-de-boeuf", "œil-de-boeuf"),  # no prose word writes bœuf
            ("coefficient", None),
            ("coexister", None),
            ("moelle", None),  # one prose word alone shows mœll
            ("poele", None),
        ]
        for word, spelled in cases:
            with self.subTest(word=word):
                self.assertEqual(oe.joined_spelling(word, known), spelled)

    def test_a_name_keeps_its_capital_and_other_words_are_lower_case(self):
        self.assertEqual(oe.stored_form("œdipe", {"Œdipe"}), "Œdipe")
        self.assertEqual(oe.stored_form("œuvre", {"Œuvre", "œuvre", "ŒUVRE"}), "œuvre")
        self.assertEqual(oe.stored_form("œuvre", {"ŒUVRE"}), "œuvre")

    def test_prose_loses_markup_and_escapes_and_binary_files_give_none(self):
        with tempfile.TemporaryDirectory() as folder:
            man = Path(folder) / "man" / "man1" / "x.1.gz"
            man.parent.mkdir(parents=True)
            man.write_bytes(gzip.compress("Le \\fIin\\(oeud\\fR et le c\\[oe]ur".encode()))
            self.assertEqual(oe.WORD.findall(oe.prose_of(man)), ["Le", "inœud", "et", "le", "cœur"])
            page = Path(folder) / "page.html"
            page.write_text("<p>s<b>&oelig;</b>ur</p>", encoding="utf-8")
            self.assertEqual(oe.prose_of(page).split(), ["s", "œ", "ur"])
            entry = Path(folder) / "words.dict.dz"
            entry.write_bytes(gzip.compress("sœur /sœʁ/ sister\n".encode()))
            self.assertNotIn("sœʁ", oe.prose_of(entry))
            image = Path(folder) / "picture.png"
            image.write_bytes(b"\x89PNG\r\n\x1a\n\x00\xff\xfe")
            self.assertEqual(oe.prose_of(image), "")


class NameWordsTest(unittest.TestCase):
    def test_names_split_where_the_text_walk_splits(self):
        self.assertEqual(list(names.words_of("Côte d’Ivoire")), ["Côte", "d", "Ivoire"])
        self.assertEqual(list(names.words_of("Bosnie-Herzégovine")), ["Bosnie", "Herzégovine"])
        self.assertEqual(list(names.words_of("St. John's")), ["St", "John", "s"])

    def test_capitalised_storable_words_are_kept(self):
        cases = [
            ("Ivoire", "utf-8", True),
            ("Köpenhamn", "cp1252", True),
            ("d", "utf-8", False),
            ("St", "utf-8", True),
            ("USA", "utf-8", False),  # an abbreviation
            ("français", "utf-8", False),
            ("Łódź", "utf-8", False),  # letters Windows-1252 lacks
            ("A", "utf-8", False),
        ]
        for word, encoding, kept in cases:
            with self.subTest(word=word):
                self.assertEqual(names.kept(word, encoding), kept)


if __name__ == "__main__":
    unittest.main()
