#!/usr/bin/env python3
"""Cuts prose from Debian package documentation into page texts.

corpus.py WORK [--lang CODE]      (default: en)
Each source is read, split into paragraphs, and only running prose is kept
(paragraphs of at least 25 words, mostly plain words, no code or tables).
The learning texts and the measuring texts come from different documents:
for English the fixed lists below, for the other languages the translated
manual pages and the Debian reference, split file by file by held_out().
"""
import glob
import gzip
import os
import random
import re
import subprocess
import sys
import zlib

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
# pages from one source, so that no one manual page makes a split.
TRANSLATED_PAGES = {"learn": 40, "measure": 40}
PAGES_A_SOURCE = 3
MANUAL_SECTIONS = "1578"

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


def local_held_out(path):
    """Whether a file is measured rather than learned from: a third of the
    files, by a hash of the name."""
    return zlib.crc32(os.path.basename(path).encode("utf-8")) % 3 == 0


def held_out_rule():
    """The languages benchmark's rule for which files are held out, so that no
    model learns from a text measured there; this module's own without it."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "languages", "corpus.py")
    if not os.path.exists(path):
        return local_held_out
    import importlib.util
    spec = importlib.util.spec_from_file_location("languages_corpus", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.held_out


def translated_sources(code):
    """(name, path, page limit) of a language's documents: the Debian reference
    and the translated manual pages, in a fixed shuffled order."""
    sources = [("debian-reference", path, 12)
               for path in glob.glob("/usr/share/debian-reference/debian-reference.%s.txt.gz" % code)]
    manuals = sorted(glob.glob("/usr/share/man/%s/man[%s]/*.gz" % (code, MANUAL_SECTIONS)))
    random.Random(5).shuffle(manuals)
    for path in manuals:
        name = "man-" + re.sub(r"[^\w.-]+", "-", os.path.basename(path)[:-len(".gz")])
        sources.append((name, path, PAGES_A_SOURCE))
    return sources


def read_source(path):
    if "/man/" not in path:
        return read(path)
    # One line a paragraph: wide enough that no word is hyphenated.
    environment = dict(os.environ, MANWIDTH="2000")
    shown = subprocess.run(["man", "-E", "UTF-8", "-l", path], capture_output=True, env=environment)
    plain = subprocess.run(["col", "-bx"], input=shown.stdout, capture_output=True)
    # The headings stand at the margin, the text is indented.
    lines = plain.stdout.decode("utf-8", "replace").split("\n")
    return "\n".join(line for line in lines if not line or line[0] == " ")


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


def main_translated(out, code):
    held_out = held_out_rule()
    wanted = dict(TRANSLATED_PAGES)
    for split in wanted:
        os.makedirs(os.path.join(out, split), exist_ok=True)
    seen = set()  # paragraphs of an earlier source: links and shared pages
    for name, path, limit in translated_sources(code):
        split = "measure" if held_out(path) else "learn"
        if wanted[split] <= 0:
            if max(wanted.values()) <= 0:
                break
            continue
        paragraphs = [p for p in prose_paragraphs(read_source(path), WORD, NOTICE) if p not in seen]
        seen.update(paragraphs)
        number, total = write_pages(os.path.join(out, split), name, paragraphs,
                                    min(limit, wanted[split]))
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
    if code == "en":
        main(work)
    else:
        main_translated(work, code)
