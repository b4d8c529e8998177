#!/usr/bin/env python3
"""Counts the words of each language's Debian prose for the word priors of the
correction layer.

    count-words.py OUTPUT-FOLDER [LANG...]

For each corpus language of corpus.py (all of them unless named), the counted
files (never the held-out ones) are read as plain text and their words counted
in lower case; OUTPUT-FOLDER/NAME.counts (NAME: the language's first bundled
lexicon, e.g. de_DE) gets a first line "#orth-counts 1", comment lines naming
the packages and their licences, then "word<TAB>count" lines, most frequent
first, in Windows-1252. Words that Windows-1252 cannot hold are left out.
"""
import collections
import multiprocessing
import os
import re
import sys

import corpus

MIN_COUNT = 2
LONGEST = 80  # bytes, the longest word of the engine
# Letters joined by hyphens; an apostrophe parts an elided article from its
# word (l'homme, dell'anno), which the lists hold apart.
WORD = re.compile(r"[^\W\d_]+(?:-[^\W\d_]+)*")


def words(text):
    for match in WORD.finditer(text):
        word = match.group(0).lower()
        try:
            encoded = word.encode("cp1252")
        except UnicodeEncodeError:
            continue
        if len(encoded) <= LONGEST:
            yield word


def count_file(path):
    return collections.Counter(words(corpus.text(path)))


def counts_name(code):
    return next(name for name, c in corpus.BUNDLED.items() if c == code)


def write_counts(path, code, counts, files):
    with open(path, "w", encoding="cp1252", newline="\n") as f:
        f.write("#orth-counts 1\n")
        f.write("# Words of the %s prose that Debian ships, counted by\n" % code)
        f.write("# bench/languages/count-words.py from %d files (the held-out ones left out):\n"
                % files)
        for s in corpus.LANGUAGES[code]:
            name = s.package or "the message catalogues of the installed programs"
            f.write("#   %s, %s\n" % (name, s.licence))
        for word, count in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])):
            if count >= MIN_COUNT:
                f.write("%s\t%d\n" % (word, count))


def main(out, codes):
    os.makedirs(out, exist_ok=True)
    with multiprocessing.Pool(4) as pool:
        for code in codes:
            paths = corpus.files(code, "counted")
            if not paths:
                print("%s: no prose installed (%s)" % (
                    code, " ".join(s.package for s in corpus.LANGUAGES[code])))
                continue
            counts = collections.Counter()
            for found in pool.imap_unordered(count_file, paths, chunksize=8):
                counts.update(found)
            path = os.path.join(out, counts_name(code) + ".counts")
            write_counts(path, code, counts, len(paths))
            print("%s: %d files, %d words, %d kept -> %s" % (
                code, len(paths), sum(counts.values()),
                sum(1 for c in counts.values() if c >= MIN_COUNT), path))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2:] or list(corpus.LANGUAGES))
