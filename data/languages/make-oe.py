#!/usr/bin/env python3
"""Writes derived/fr.oe: the French words spelled with the joined letter oe.

Debian's French word list writes every such word with the two letters o and
e (coeur, oeuvre, soeur). This script reads the French prose that Debian
packages install (translated manual pages and guides) and gathers the words
it writes with the joined letter, and the French words of two
bilingual dictionaries. Two kinds of word are kept:

  * a prose word met at least MIN_TIMES times in at least MIN_FILES files;
  * a word of the list holding "oe", spelled with the joined letter at each
    place where two prose words or more have it between the same letters:
    the letter before (or the start of the word) and the two after. So the prose's
    joined "coeur" gives "rancoeur" and "coeurs" theirs, while
    "coefficient" and "moelle", whose letters differ, keep their spelling.

The oe spellings stay in the list: a text typed without the joined letter
is not wrong in practice.

Run on a Debian system with the packages below installed; the output is
committed beside this script, so a build needs none of them:
    apt-get install manpages-fr manpages-fr-dev debian-reference-fr \
        debian-faq-fr developers-reference-fr maint-guide-fr gimp-help-fr \
        dict-freedict-fra-eng dict-freedict-fra-deu wfrench
    data/languages/make-oe.py
"""

import collections
import gzip
import html
import re
import subprocess
import sys
from pathlib import Path

PROSE_PACKAGES = [
    "manpages-fr",
    "manpages-fr-dev",
    "debian-reference-fr",
    "debian-faq-fr",
    "developers-reference-fr",
    "maint-guide-fr",
    "gimp-help-fr",
    "dict-freedict-fra-eng",
    "dict-freedict-fra-deu",
]
WORD_LIST = "/usr/share/dict/french"
WORD_LIST_PACKAGE = "wfrench"
MIN_TIMES = 2
MIN_FILES = 2
MIN_WORDS_OF_CONTEXT = 2  # distinct prose words that show a context
MIN_LETTERS = 3  # fewer are a letter named or a stray escape, no word
JOINED = "\u0153"  # œ
JOINED_CAPITAL = "\u0152"  # Œ
WORD = re.compile(r"[^\W\d_]+(?:-[^\W\d_]+)*")
TAG = re.compile(r"<[^>]*>")
# A manual page's escapes: fonts (\fB), named characters (\(oe, \[oe]) and
# the one-letter ones; the joined letters' names become the letters.
ROFF_ESCAPE = re.compile(r"\\(?:f(?:\[[^]]*\]|\(..|.)|\(..|\[[^]]*\]|.)")
ROFF_LETTERS = {r"\(oe": JOINED, r"\[oe]": JOINED, r"\(OE": JOINED_CAPITAL,
                r"\[OE]": JOINED_CAPITAL}
# A dictionary entry's pronunciation, between slashes: its phonetic letters
# (œ among them) spell no word.
PRONUNCIATION = re.compile(r"/[^/\n]*/")
OUTPUT = Path(__file__).resolve().parent / "derived" / "fr.oe"


def package_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                          check=True, capture_output=True, text=True).stdout


def package_files(package):
    listed = subprocess.run(["dpkg", "-L", package], check=True, capture_output=True,
                            text=True).stdout.splitlines()
    return [Path(p) for p in listed if Path(p).is_file() and not Path(p).is_symlink()]


def prose_of(path):
    """The text of a prose file: decompressed, markup tags, entities and
    manual-page escapes gone; the empty text for a file that is no UTF-8
    text (images, fonts)."""
    data = path.read_bytes()
    if path.suffix in (".gz", ".dz"):
        data = gzip.decompress(data)
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return ""
    if "\0" in text:
        return ""
    if path.name.endswith((".html", ".html.gz", ".xhtml", ".htm")):
        text = html.unescape(TAG.sub(" ", text))
    if path.suffix == ".dz":
        text = PRONUNCIATION.sub(" ", text)
    if "/man/" in str(path):
        text = ROFF_ESCAPE.sub(lambda m: ROFF_LETTERS.get(m.group(0), " "), text)
    return text


def joined_words_in_prose():
    """Each prose word with the joined letter, by its lower-case form: how
    often it occurs, in how many files, and its forms as written."""
    times = collections.Counter()
    files = collections.defaultdict(set)
    written = collections.defaultdict(set)
    for package in PROSE_PACKAGES:
        for path in package_files(package):
            text = prose_of(path)
            if JOINED not in text and JOINED_CAPITAL not in text:
                continue
            for word in WORD.findall(text):
                for part in word.split("-"):
                    if JOINED not in part.lower() or len(part) < MIN_LETTERS:
                        continue
                    key = part.lower()
                    times[key] += 1
                    files[key].add(path)
                    written[key].add(part)
    return {key: written[key] for key in times
            if times[key] >= MIN_TIMES and len(files[key]) >= MIN_FILES}


def stored_form(key, forms):
    """A word written only with a capital (a name) keeps it; any other is
    stored in lower case, which the capitalised forms are found by."""
    if key in forms:
        return key
    capitalised = key[0].upper() + key[1:]
    if capitalised in forms:
        return capitalised
    return key


def context(word, at, width):
    """The letters around the joined letter or the "oe" at `at`, `width`
    letters long: the letter before (^ at the start of the word or of a
    hyphenated part) and the two after ($ past the end)."""
    before = word[at - 1] if at > 0 and word[at - 1] not in "-'" else "^"
    after = (word[at + width:at + width + 2] + "$$")[:2]
    return before + JOINED + after


def contexts(word):
    """The contexts of each joined letter of a word."""
    return {context(word, at, 1) for at, letter in enumerate(word) if letter == JOINED}


def known_contexts(prose_words):
    """The contexts that MIN_WORDS_OF_CONTEXT prose words or more show."""
    words_of_context = collections.Counter()
    for word in prose_words:
        words_of_context.update(contexts(word))
    return {c for c, n in words_of_context.items() if n >= MIN_WORDS_OF_CONTEXT}


def joined_spelling(word, known):
    """The word with each "oe" whose letters around it are a known context
    spelled with the joined letter; None when no "oe" is."""
    letters = list(word)
    changed = False
    at = word.find("oe")
    while at >= 0:
        if context(word, at, 2) in known:
            letters[at] = JOINED
            letters[at + 1] = ""
            changed = True
        at = word.find("oe", at + 2)
    return "".join(letters) if changed else None


def main():
    prose = joined_words_in_prose()
    kept = {stored_form(key, forms) for key, forms in prose.items()}
    known = known_contexts(prose)
    with open(WORD_LIST, encoding="utf-8") as list_file:
        for line in list_file:
            word = line.strip()
            if "oe" in word:
                spelled = joined_spelling(word, known)
                if spelled:
                    kept.add(spelled)
    versions = ", ".join(f"{p} {package_version(p)}" for p in PROSE_PACKAGES)
    header = [
        "# French words spelled with the joined letter oe, written by make-oe.py",
        "# (beside this folder; do not edit by hand). Derived from the French prose of",
        f"# Debian's {versions}",
        f"# and the word list of {WORD_LIST_PACKAGE} {package_version(WORD_LIST_PACKAGE)}"
        " (GPL-2+).",
        f"# A prose word is kept when met {MIN_TIMES} times or more in {MIN_FILES} files or more.",
    ]
    OUTPUT.parent.mkdir(exist_ok=True)
    OUTPUT.write_text("\n".join(header + sorted(kept)) + "\n", encoding="utf-8")
    print(f"{OUTPUT}: {len(kept)} words", file=sys.stderr)


if __name__ == "__main__":
    main()
