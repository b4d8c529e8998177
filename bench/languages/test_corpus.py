#!/usr/bin/env python3
"""Tests of how corpus.py draws plain text from translated help pages and
the office suite's message catalogues.

    python3 -m unittest discover -s bench/languages -p 'test_*.py'
"""
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import corpus  # noqa: E402


def catalogue(translations):
    """A little-endian compiled message catalogue: the header entry, then
    one message a translation."""
    pairs = [(b"", b"Content-Type: text/plain; charset=UTF-8\n")]
    pairs += [(("m%d" % k).encode(), t.encode()) for k, t in enumerate(translations)]
    originals_at = 28
    translations_at = originals_at + 8 * len(pairs)
    data_at = translations_at + 8 * len(pairs)
    tables, blob = [b"", b""], b""
    for column in (0, 1):
        for pair in pairs:
            tables[column] += struct.pack("<2I", len(pair[column]), data_at + len(blob))
            blob += pair[column] + b"\0"
    header = struct.pack("<7I", 0x950412DE, 0, len(pairs), originals_at, translations_at, 0, 0)
    return header + tables[0] + tables[1] + blob


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def file(self, name, content):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as f:
            f.write(content if isinstance(content, bytes) else content.encode())
        return path


class HelpPages(Folder):
    PAGE = """<html><head><title>Sløringsfiltra</title></head><body>
<div class="navheader"><a href="a.html">Førre</a> <div>Opp</div> <a href="b.html">Neste</a></div>
<header id="TopLeftHeader"><nav><a>Modul</a></nav></header>
<aside class="leftside"><div id="Contents">Innhald</div></aside>
<p>Alle filtra i denne kategorien slører biletet, eller deler av det, på ein eller annan måte.</p>
<p>The Selective Blur filter allows you to set a threshold so that only pixels are blurred.</p>
<p>Det er eit filter for <code>skript</code> som kan bli brukt i biletet.</p>
<div class="navfooter"><a href="c.html">Heim</a></div>
<div id="DEBUG" class="debug"><p>This page is: /text/guide.xhp</p></div>
</body></html>"""

    def test_a_page_keeps_its_translated_running_text_only(self):
        text = corpus.help_text(self.file("page.html", self.PAGE))
        paragraphs = text.strip().split("\n\n")
        self.assertEqual(paragraphs, [
            "Sløringsfiltra",
            "Alle filtra i denne kategorien slører biletet, eller deler av det, "
            "på ein eller annan måte.",
            "Det er eit filter for som kan bli brukt i biletet.",
        ])

    def test_which_paragraphs_count_as_left_in_english(self):
        cases = [
            ("Set the threshold of the filter.", True),
            ("Verktøy for tekst, og eit filter for bilete i GIMP.", False),
            ("Vælg Data - Filter - Autofilter, og klik to gange.", False),
            ("Du kan have hundredvis af arbejdsstationer.", False),
            ("Seleccioneu on voleu desar el fitxer.", False),
            ("Image → Mode → Indexed", False),  # too little to tell: kept
            ("Tone Mapping and Shadow Recovery", True),
            ("", False),
        ]
        for paragraph, expected in cases:
            with self.subTest(paragraph=paragraph):
                self.assertEqual(corpus.untranslated(paragraph), expected)

    def test_a_chrome_element_ends_with_its_own_closing_tag(self):
        page = ('<div class="navheader"><div>Opp</div><div>Neste</div></div>'
                '<div><p>Biletet er klart.</p></div>')
        self.assertEqual(corpus.help_text(self.file("nested.html", page)), "Biletet er klart.\n")

    def test_other_documents_keep_their_navigation(self):
        page = '<div class="navheader">Neste</div><p>Biletet er klart.</p>'
        self.assertIn("Neste", corpus.html_text(self.file("doc.html", page)))


class OfficeCatalogues(Folder):
    def test_tilde_accelerators_are_dropped_only_from_the_office_suite_s(self):
        path = self.file("sw.mo", catalogue(["Ut~viding av ~Fil", "_Lagra %s no", "~ 5 ~"]))
        self.assertEqual(corpus.office_text(path), "Utviding av Fil\n\nLagra   no\n\n~ 5 ~\n")
        self.assertIn("Ut~viding", corpus.messages_text(path))

    def test_a_file_that_is_no_catalogue_gives_no_text(self):
        self.assertEqual(corpus.office_text(self.file("broken.mo", b"not a catalogue")), "\n")


if __name__ == "__main__":
    unittest.main()
