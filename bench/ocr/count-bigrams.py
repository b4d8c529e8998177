#!/usr/bin/env python3
"""Counts the words and word pairs of English prose for the context model of
the correction layer.

count-bigrams.py OUTPUT (correct/data/en_US.bigrams)
The texts are Debian packages' documentation that no benchmark reads: the
info manuals in /usr/share/info other than those of the OCR benchmark (the
developer's reference, the GNU coding standards and maintainers' guide), the
Debian Reference (debian-reference-en), and the fortune files other than
those of the OCR benchmark. Licences: the GNU manuals are under the GNU Free
Documentation License (some under the GPL), the Debian Reference under the
GPL (version 2 or later) or the MIT licence, the fortune files are in the
public domain or freely redistributable (see each package's
/usr/share/doc/PACKAGE/copyright).

Words are lower-cased runs of letters with single apostrophes or hyphens
inside (command-line counts as one word); a pair is two words with nothing
but blanks between them. OUTPUT has a first line "#orth-bigrams 1", then
"word<TAB>count" lines for the words seen at least MIN_WORD times and
"word word<TAB>count" lines for the pairs seen at least MIN_PAIR times, in
Windows-1252.
"""
import collections
import glob
import gzip
import html
import os
import re
import sys

INFO = "/usr/share/info"
BENCHMARK_INFO = ("developers-reference", "maintain", "standards")
REFERENCE = "/usr/share/doc/debian-reference-en"
FORTUNES = "/usr/share/games/fortunes"
BENCHMARK_FORTUNES = {"literature", "humorists"}
MIN_WORD = 2
MIN_PAIR = 2
WORD = re.compile(r"[A-Za-z\u00c0-\u00ff]+(?:['-][A-Za-z\u00c0-\u00ff]+)*")


def read(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8", errors="replace") as f:
        text = f.read()
    if path.endswith(".html"):
        # Running text only: no examples, listings or tables, no markup.
        text = re.sub(r"(?s)<(pre|code|table|script|style)\b.*?</\1>", "\n\n", text)
        text = re.sub(r"(?s)<[^>]*>", " ", text)
        text = "\n".join(line.strip() for line in html.unescape(text).split("\n"))
    return text


def sources():
    paths = []
    for path in sorted(glob.glob(os.path.join(INFO, "*.info*.gz"))):
        if not os.path.basename(path).startswith(BENCHMARK_INFO):
            paths.append(path)
    paths += sorted(glob.glob(os.path.join(REFERENCE, "docs", "*.en.html")))
    if os.path.isdir(FORTUNES):
        paths += [os.path.join(FORTUNES, f) for f in sorted(os.listdir(FORTUNES))
                  if "." not in f and f not in BENCHMARK_FORTUNES]
    return paths


def prose_lines(text):
    """The lines of running text: no info node headers, menus or examples."""
    for line in text.replace("\u2019", "'").split("\n"):
        if line.startswith(("File:", "* ", "\x1f", "Tag Table:")) or line.startswith("     "):
            yield ""
        else:
            yield line


def main(out):
    words, pairs = collections.Counter(), collections.Counter()
    paths = sources()
    for path in paths:
        previous, previous_end, text = None, 0, "\n".join(prose_lines(read(path)))
        for m in WORD.finditer(text):
            word = m.group(0).lower()
            if len(word) > 80:
                previous = None
                continue
            words[word] += 1
            gap = text[previous_end:m.start()]
            if previous is not None and gap.strip(" \t") in ("", "\n") and gap.count("\n") <= 1:
                pairs[previous + " " + word] += 1
            previous, previous_end = word, m.end()
    with open(out, "w", encoding="cp1252", errors="replace", newline="\n") as f:
        f.write("#orth-bigrams 1\n")
        for word, count in sorted(words.items()):
            if count >= MIN_WORD:
                f.write("%s\t%d\n" % (word, count))
        for pair, count in sorted(pairs.items()):
            if count >= MIN_PAIR:
                f.write("%s\t%d\n" % (pair, count))
    print("%d files, %d words, %d kept; %d pairs kept" % (
        len(paths), sum(words.values()), sum(1 for c in words.values() if c >= MIN_WORD),
        sum(1 for c in pairs.values() if c >= MIN_PAIR)))


if __name__ == "__main__":
    main(sys.argv[1])
