#!/usr/bin/env python3
"""Cuts prose from Debian package documentation into page texts.

corpus.py WORK [--lang CODE]      (default: en)
corpus.py --lang CODE --note      the header line naming the learning texts
Each source is read, split into paragraphs, and only running prose is kept
(paragraphs of at least 25 words, mostly plain words, no code or tables).
The learning texts and the measuring texts come from different documents:
for English the fixed lists below, for the other languages the files of
bench/languages/corpus.py (translated manual pages and documentation), split
file by file by its held-out rule.
"""
import gzip
import importlib.util
import os
import random
import re
import sys

import languages

# (split, name, path): documentation, a FAQ and literature quotations.
SOURCES = [
    ("learn", "developers-reference", "/usr/share/developers-reference/developers-reference.txt.gz"),
    ("learn", "gnu-maintain", "/usr/share/doc/gnu-standards/maintain.text.gz"),
    ("learn", "fortunes-humorists", "/usr/share/games/fortunes/humorists"),
    ("measure", "debian-faq", "/usr/share/doc/debian/FAQ/debian-faq.en.txt.gz"),
    ("measure", "gnu-standards", "/usr/share/doc/gnu-standards/standards.text.gz"),
    ("measure", "fortunes-literature", "/usr/share/games/fortunes/literature"),
]
WORDS_PER_PAGE = 260
MAX_WORDS = {"learn": 14000, "measure": 16000}  # per source
# The translated texts: pages a language and split, and at most this many
# pages from one file, so that no one manual page makes a split.
TRANSLATED_PAGES = {"learn": 40, "measure": 40}
PAGES_A_SOURCE = 3
# The kinds of file of the languages' prose that are running text: manual
# pages and documents, not the programs' messages.
DOCUMENTS = ("man", "html")

ENGLISH_WORD = re.compile(r"^[\"'(]*[A-Za-z][A-Za-z'-]*[.,;:!?\"')]*$")
# Letters of any alphabet, and the quotes and marks of the other languages.
WORD = re.compile(r"^[\"'(\u00ab\u00bb\u201e\u201c\u00bf\u00a1]*[^\W\d_][\w'\u2019-]*"
                  r"[.,;:!?\"')\u00ab\u00bb\u201c\u201d]*$")
# Licence and copyright notices are not the prose wanted, nor translators'
# credits.
ENGLISH_NOTICE = re.compile(r"(?i)permission is granted|copyright|licen[cs]e|warranty")
NOTICE = re.compile(ENGLISH_NOTICE.pattern + r"|lizenz|licencia|gnu general public|"
                    r"\u00fcbersetz|traduct|traducci")


def read(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8", errors="replace") as f:
        return f.read()


def prose_paragraphs(text, word=ENGLISH_WORD, notice=ENGLISH_NOTICE):
    text = text.replace("\r", "")
    for block in re.split(r"\n\s*\n|\n%\n", text):
        lines = [l for l in block.split("\n") if l.strip() and l.strip() != "%"]
        if not lines:
            continue
        # Code, tables and lists are indented deeper than running text.
        if any(len(l) - len(l.lstrip()) > 8 for l in lines):
            continue
        words = " ".join(l.strip() for l in lines).split()
        if len(words) < 25:
            continue
        plain = sum(1 for w in words if word.match(w))
        if notice.search(block):
            continue
        if plain < 0.9 * len(words) or any(c in block for c in "<>{}[]|=_*#$\\`~@"):
            continue
        yield " ".join(words)


def languages_corpus():
    """bench/languages/corpus.py: each language's Debian prose, which of its
    files are held out for measuring, and their plain text. The word counts
    of the correction layer come from the other files, so the measured pages
    here are held-out files too."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "languages", "corpus.py")
    spec = importlib.util.spec_from_file_location("languages_corpus", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def write_pages(folder, name, paragraphs, limit):
    """Pages of WORDS_PER_PAGE words or more; (pages, words) written."""
    page, count, total, number = [], 0, 0, 0
    for p in paragraphs:
        page.append(p)
        count += len(p.split())
        if count >= WORDS_PER_PAGE:
            number += 1
            with open(os.path.join(folder, "%s-%03d.txt" % (name, number)), "w", encoding="utf-8") as f:
                f.write("\n\n".join(page) + "\n")
            total += count
            page, count = [], 0
            if number >= limit:
                break
    return number, total


def plain_text(prose, path):
    """A file's text; a manual page's without its headings, which stand at
    the margin beside the indented text."""
    text = prose.text(path)
    if prose.kind(path) != "man":
        return text
    return "\n".join(line for line in text.split("\n") if not line or line[0].isspace())


def learning_note(code):
    """The header line of a language's learned models naming their texts."""
    sources = [s for s in languages_corpus().LANGUAGES[code] if s.kind in DOCUMENTS]
    return ("Learning texts: the files of %s that bench/languages/corpus.py does not hold out, "
            "cut by bench/ocr/corpus.py." % ", ".join("%s (%s)" % (s.package, s.licence)
                                                    for s in sources))


def main_translated(out, code):
    prose = languages_corpus()
    paths = [p for p in prose.files(code) if prose.kind(p) in DOCUMENTS]
    # A fixed shuffled order, so that the pages come from many files.
    random.Random(5).shuffle(paths)
    wanted = dict(TRANSLATED_PAGES)
    for split in wanted:
        os.makedirs(os.path.join(out, split), exist_ok=True)
    seen = set()  # paragraphs of an earlier file: pages that share text
    for path in paths:
        split = "measure" if prose.held_out(path) else "learn"
        if wanted[split] <= 0:
            if max(wanted.values()) <= 0:
                break
            continue
        paragraphs = [p for p in prose_paragraphs(plain_text(prose, path), WORD, NOTICE)
                      if p not in seen]
        seen.update(paragraphs)
        name = re.sub(r"[^\w.-]+", "-", os.path.basename(path)).removesuffix(".gz")
        number, total = write_pages(os.path.join(out, split), name, paragraphs,
                                    min(PAGES_A_SOURCE, wanted[split]))
        wanted[split] -= number
        if number:
            print("%s %s: %d pages, %d words" % (split, name, number, total))


def main(out):
    for split, name, path in SOURCES:
        os.makedirs(os.path.join(out, split), exist_ok=True)
        paragraphs = list(prose_paragraphs(read(path)))
        page, count, total, number = [], 0, 0, 0
        for p in paragraphs:
            page.append(p)
            count += len(p.split())
            if count >= WORDS_PER_PAGE:
                number += 1
                with open(os.path.join(out, split, "%s-%03d.txt" % (name, number)), "w") as f:
                    f.write("\n\n".join(page) + "\n")
                total += count
                page, count = [], 0
                if total >= MAX_WORDS[split]:
                    break
        print("%s %s: %d pages, %d words" % (split, name, number, total))


if __name__ == "__main__":
    code, arguments = languages.split_option(sys.argv[1:])
    work = arguments[0] if arguments else "work"
    if arguments == ["--note"]:
        print(learning_note(code))
    elif code == "en":
        main(work)
    else:
        main_translated(work, code)
