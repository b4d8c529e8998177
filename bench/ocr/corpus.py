#!/usr/bin/env python3
"""Cuts English prose from Debian package documentation into page texts.

Each source is read, split into paragraphs, and only running prose is kept
(paragraphs of at least 25 words, mostly plain words, no code or tables).
The learning texts and the measuring texts come from different documents.
"""
import gzip
import os
import re
import sys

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

WORD = re.compile(r"^[\"'(]*[A-Za-z][A-Za-z'-]*[.,;:!?\"')]*$")


def read(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8", errors="replace") as f:
        return f.read()


def prose_paragraphs(text):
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
        plain = sum(1 for w in words if WORD.match(w))
        # Licence and copyright notices are not the prose wanted.
        if re.search(r"(?i)permission is granted|copyright|licen[cs]e|warranty", block):
            continue
        if plain < 0.9 * len(words) or any(c in block for c in "<>{}[]|=_*#$\\`~@"):
            continue
        yield " ".join(words)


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
    main(sys.argv[1] if len(sys.argv) > 1 else "work")
