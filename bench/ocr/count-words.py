#!/usr/bin/env python3
"""Counts the words of English prose for the word priors of the correction layer.

count-words.py WORK OUTPUT: the original learning texts (WORK/learn/*.txt)
and the fortune files other than the measured one, counted in lower case.
OUTPUT (correct/data/en_US.counts) has a first line "#orth-counts 1", then
"word<TAB>count" lines, most frequent first, in Windows-1252.
"""
import collections
import os
import re
import sys

FORTUNES = "/usr/share/games/fortunes"
MEASURED = {"literature"}  # the measuring texts are not counted
MIN_COUNT = 2


def main(work, out):
    counts = collections.Counter()
    paths = [os.path.join(work, "learn", f) for f in sorted(os.listdir(os.path.join(work, "learn")))]
    if os.path.isdir(FORTUNES):
        paths += [os.path.join(FORTUNES, f) for f in sorted(os.listdir(FORTUNES))
                  if "." not in f and f not in MEASURED]
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read().replace("\u2019", "'")
        for word in re.findall(r"[A-Za-z\u00c0-\u00ff]+(?:['-][A-Za-z\u00c0-\u00ff]+)*", text):
            counts[word.lower()] += 1
    with open(out, "w", encoding="cp1252", errors="replace", newline="\n") as f:
        f.write("#orth-counts 1\n")
        for word, count in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])):
            if count >= MIN_COUNT and len(word) <= 80:
                f.write("%s\t%d\n" % (word, count))
    print("%d words, %d kept" % (sum(counts.values()), sum(1 for c in counts.values() if c >= MIN_COUNT)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
