#!/usr/bin/env python3
"""Counts the words and word pairs of each language's Debian prose for the
word priors and the context model of the correction layer.

    count-words.py OUTPUT-FOLDER [LANG...]

For each corpus language of corpus.py (all of them unless named), the counted
files (never the held-out ones) are read as plain text. NAME is the
language's first bundled lexicon (e.g. de_DE); both files are in
Windows-1252, and words that it cannot hold are left out.

OUTPUT-FOLDER/NAME.counts, the word counts: a first line "#orth-counts 1",
comment lines naming the packages and their licences, then "word<TAB>count"
lines, most frequent first. Words are letters joined by hyphens, in lower
case; an apostrophe parts an elided article from its word (l'homme,
dell'anno), which the lists hold apart.

OUTPUT-FOLDER/NAME.bigrams, the context counts: a first line
"#orth-bigrams 1", the same comment lines, then "word<TAB>count" lines and
"word word<TAB>count" lines. Here words are taken as the layer takes the
words of a text it corrects: letters with single apostrophes or hyphens
between them (l'homme is one word), in lower case, so a German noun is
counted in small letters and a compound whole; a pair is two words with
nothing but blanks and at most one line end between them, and a word with a
digit in it parts the words beside it. "Word<TAB>count" lines, Capitalised,
count a word written so after another word of its sentence, where that is at
least one time in CAPITALISED_SHARE (German nouns). To keep the file small,
only the words and pairs seen at least a few times are kept: the least count
of each grows from 2 until the file fits in PAIRS_BYTES.
"""
import collections
import multiprocessing
import os
import re
import sys

import corpus

MIN_COUNT = 2
LONGEST = 80  # bytes, the longest word of the engine
PAIRS_BYTES = 400 * 1024
# A word written Capitalised inside a sentence once in this many times is
# kept so (a German noun): the layer does not take its capital for a misreading.
CAPITALISED_SHARE = 20
# Letters joined by hyphens; an apostrophe parts an elided article from its
# word (l'homme, dell'anno), which the lists hold apart.
WORD = re.compile(r"[^\W\d_]+(?:-[^\W\d_]+)*")
# The layer's words of a text: letters and digits with single apostrophes or
# hyphens between them.
TEXT_WORD = re.compile(r"[^\W_]+(?:['\u2019-][^\W_]+)*")


def fits(word):
    try:
        return len(word.encode("cp1252")) <= LONGEST
    except UnicodeEncodeError:
        return False


def words(text):
    for match in WORD.finditer(text):
        word = match.group(0).lower()
        if fits(word):
            yield word


def context(text):
    """The words of the context counts, the pairs of them, and the words
    written Capitalised after another word of their sentence."""
    found, pairs, capitalised = (collections.Counter() for _ in range(3))
    previous, previous_end = None, 0
    for match in TEXT_WORD.finditer(text):
        written = match.group(0).replace("\u2019", "'")
        word = written.lower()
        if not fits(word) or any(c.isdigit() for c in word):
            previous = None
            continue
        found[word] += 1
        gap = text[previous_end:match.start()]
        if previous is not None and gap.count("\n") <= 1 and not gap.strip(" \t\n"):
            pairs[previous + " " + word] += 1
            if written[0].isupper() and written[1:].islower():
                capitalised[written] += 1
        previous, previous_end = word, match.end()
    return found, pairs, capitalised


def count_file(path):
    text = corpus.text(path)
    return (collections.Counter(words(text)),) + context(text)


def counts_name(code):
    return next(name for name, c in corpus.BUNDLED.items() if c == code)


def write_header(f, magic, code, files):
    f.write(magic + "\n")
    f.write("# Words of the %s prose that Debian ships, counted by\n" % code)
    f.write("# bench/languages/count-words.py from %d files (the held-out ones left out):\n"
            % files)
    for s in corpus.LANGUAGES[code]:
        name = s.package or "the message catalogues of the installed programs"
        f.write("#   %s, %s\n" % (name, s.licence))


def write_counts(path, code, counts, files):
    with open(path, "w", encoding="cp1252", newline="\n") as f:
        write_header(f, "#orth-counts 1", code, files)
        for word, count in sorted(counts.items(), key=lambda kv: (-kv[1], kv[0])):
            if count >= MIN_COUNT:
                f.write("%s\t%d\n" % (word, count))


def line_bytes(key, count):
    return len(key.encode("cp1252")) + len(str(count)) + 2


def least_counts(found, pairs, budget):
    """The least counts of a word and of a pair to keep, the smallest (from
    MIN_COUNT) whose lines fit in budget bytes: each raised in turn, the one
    whose lines take more room first, but a word's never above a pair's (the
    words of every pair kept are kept)."""
    def size(counter, least):
        return sum(line_bytes(k, c) for k, c in counter.items() if c >= least)
    least_word = least_pair = MIN_COUNT
    word_bytes, pair_bytes = size(found, least_word), size(pairs, least_pair)
    while word_bytes + pair_bytes > budget:
        if pair_bytes >= word_bytes or least_word == least_pair:
            least_pair += 1
            pair_bytes = size(pairs, least_pair)
        else:
            least_word += 1
            word_bytes = size(found, least_word)
    return least_word, least_pair


def write_pairs(path, code, found, pairs, capitalised, files):
    # Only the Capitalised words that could be lowered by mistake: those
    # the prose writes so at least once in CAPITALISED_SHARE.
    capitalised = collections.Counter({
        word: count for word, count in capitalised.items()
        if count * CAPITALISED_SHARE >= found[word.lower()]})
    least_word, least_pair = least_counts(found + capitalised, pairs, PAIRS_BYTES)
    with open(path, "w", encoding="cp1252", newline="\n") as f:
        write_header(f, "#orth-bigrams 1", code, files)
        f.write("# Words seen at least %d times, pairs at least %d times.\n"
                % (least_word, least_pair))
        for word, count in sorted((found + capitalised).items()):
            if count >= least_word:
                f.write("%s\t%d\n" % (word, count))
        for pair, count in sorted(pairs.items()):
            if count >= least_pair:
                f.write("%s\t%d\n" % (pair, count))
    return least_word, least_pair


def main(out, codes):
    os.makedirs(out, exist_ok=True)
    with multiprocessing.Pool(4) as pool:
        for code in codes:
            paths = corpus.files(code, "counted")
            if not paths:
                print("%s: no prose installed (%s)" % (
                    code, " ".join(s.package for s in corpus.LANGUAGES[code])))
                continue
            counts, found, pairs, capitalised = (collections.Counter() for _ in range(4))
            for file_counts, file_found, file_pairs, file_capitalised in pool.imap_unordered(
                    count_file, paths, chunksize=8):
                counts.update(file_counts)
                found.update(file_found)
                pairs.update(file_pairs)
                capitalised.update(file_capitalised)
            name = os.path.join(out, counts_name(code))
            write_counts(name + ".counts", code, counts, len(paths))
            least_word, least_pair = write_pairs(name + ".bigrams", code, found, pairs,
                                                 capitalised, len(paths))
            print("%s: %d files, %d words, %d kept; %d pairs, %d kept (words >= %d, pairs >= %d)"
                  " -> %s.counts, .bigrams" % (
                      code, len(paths), sum(counts.values()),
                      sum(1 for c in counts.values() if c >= MIN_COUNT), len(pairs),
                      sum(1 for c in pairs.values() if c >= least_pair), least_word, least_pair,
                      name))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2:] or list(corpus.LANGUAGES))
