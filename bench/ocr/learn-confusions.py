#!/usr/bin/env python3
"""Learns the OCR confusion model of the correction layer.

learn-confusions.py COUNTS OUTPUT [NOTE...]
COUNTS is a pairs summary (original<TAB>read<TAB>count: every aligned word
of the learning texts, read correctly or not, as summarise() below writes
it from WORK/pairs/*-learn.tsv); OUTPUT is the confusions file
(correct/data/ocr.confusions, ocr.de.confusions for German); each NOTE is a
line of its header, naming the learning texts and their licences. Each
misread word is aligned with its original letter by letter; every run of
differences of at most two letters a side is one substitution (rn -> m,
i -> nothing, a blank -> nothing for words run together), counted against
how often its original side occurs in the originals. Costs are -ln P in
nats, smoothed.
"""
import collections
import math
import os
import sys

MIN_COUNT = 2  # rarer substitutions are left to the generic costs
SMOOTH = 0.5
# What an edit never seen in the learning texts costs beyond one seen once,
# in nats (chosen on the learning pages of the four languages: 0 to 3 lifts
# the top-5 of the layer by a case or three in each, more lifts nothing).
UNSEEN = 3.0
# Reading errors known from letter shapes, counted as if seen this often on
# top of what the learning texts show: two letters read as one and back,
# thin letters, digits for letters, and dropped i and l.
SEEDS = [("rn", "m"), ("m", "rn"), ("ri", "n"), ("in", "m"), ("m", "in"), ("tr", "w"),
         ("cl", "d"), ("d", "cl"), ("li", "h"), ("h", "li"), ("ni", "m"), ("iu", "m"),
         ("l", "t"), ("f", "t"), ("t", "f"), ("y", "v"), ("v", "y"), ("c", "e"), ("e", "c"),
         ("l", "1"), ("i", "1"), ("i", "l"), ("l", "i"), ("o", "0"), ("s", "5"), ("g", "9"),
         ("b", "h"), ("h", "b"), ("u", "n"), ("n", "u"), ("a", "o"), ("i", ""), ("l", "")]
SEED_COUNT = 3


def lower(word):
    return word.lower()


def char_alignment(a, b):
    """Levenshtein alignment of a (original) and b (read): (x, y) pairs, '' for a gap."""
    n, m = len(a), len(b)
    d = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        d[i][0] = i
    for j in range(m + 1):
        d[0][j] = j
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            d[i][j] = min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1]))
    ops, i, j = [], n, m
    while i > 0 or j > 0:
        if i > 0 and j > 0 and d[i][j] == d[i - 1][j - 1] + (a[i - 1] != b[j - 1]):
            ops.append((a[i - 1], b[j - 1]))
            i, j = i - 1, j - 1
        elif i > 0 and d[i][j] == d[i - 1][j] + 1:
            ops.append((a[i - 1], ""))
            i -= 1
        else:
            ops.append(("", b[j - 1]))
            j -= 1
    return list(reversed(ops))


def substitutions(original, read):
    """The runs of differences of an aligned pair, each as (original side, read side)."""
    ops = char_alignment(original, read)
    runs, current = [], []
    for x, y in ops + [("$", "$")]:
        if x == y:
            if current:
                runs.append(current)
            current = []
        else:
            current.append((x, y))
    out = []
    for run in runs:
        meant = "".join(x for x, _ in run)
        seen = "".join(y for _, y in run)
        if len(meant) <= 2 and len(seen) <= 2:
            out.append((meant, seen))
        if len(run) > 1:  # the single letters of a longer run count too
            out.extend((x, y) for x, y in run)
    return out


def plausible(original, read):
    """A misreading, not a line that the alignment paired with the wrong words."""
    distance = sum(1 for x, y in char_alignment(original, read) if x != y)
    return distance <= max(2, len(original) // 3)


def escape(text):
    """The text in the layer's Windows-1252 bytes, those of 0x80 and above as \\xHH;
    None when a character has no such byte."""
    try:
        raw = text.encode("cp1252")
    except UnicodeEncodeError:
        return None
    return "".join(chr(b) if 32 <= b < 127 and b != 0x5C else "\\x%02x" % b for b in raw)


def learn(counts, notes=()):
    confusions = collections.Counter()
    contexts = collections.Counter()  # occurrences of 1- and 2-letter strings in originals
    letters = 0
    for (original, read), count in counts.items():
        o, r = lower(original), lower(read)
        letters += len(o) * count
        for k in range(len(o)):
            contexts[o[k]] += count
            if k + 1 < len(o):
                contexts[o[k:k + 2]] += count
        if o != r and plausible(o, r):
            for meant, seen in substitutions(o, r):
                confusions[(meant, seen)] += count
    for meant, seen in SEEDS:
        confusions[(meant, seen)] += SEED_COUNT
    words = sum(counts.values())
    contexts[" "] += words  # every word ends in a blank that may be lost
    contexts[""] = letters + words  # insertions: one chance a letter and a word end
    errors = sum(c for (m, s), c in confusions.items() if len(m) + len(s) <= 2)
    match = -math.log(1 - errors / max(letters, 1))
    # A substitution never seen costs as much as one seen once by a
    # typical letter, and UNSEEN more: an edit that the learning texts
    # never show is more often a slip or a word the lists lack than a
    # reading error.
    rare = -math.log(SMOOTH / (letters / 26.0)) + UNSEEN
    lines = ["#orth-confusions 1",
             "# Learned by bench/ocr/learn-confusions.py from %d aligned words." % words,
             *("# " + note for note in notes),
             "@match\t%.4f" % match,
             "@substitute\t%.3f" % rare,
             "@insert\t%.3f" % (rare + 0.5),
             "@delete\t%.3f" % (rare + 0.5),
             "@transpose\t%.3f" % (rare + 1.0),
             "@accent\t%.3f" % 3.0,
             "@split\t%.3f" % (rare - 1.0)]
    for (meant, seen), count in sorted(confusions.items(), key=lambda kv: (-kv[1], kv[0])):
        if count < MIN_COUNT or not contexts.get(meant):
            continue
        if " " in seen or "\t" in meant + seen:
            continue
        if escape(meant) is None or escape(seen) is None:
            continue
        cost = -math.log((count + SMOOTH) / (contexts[meant] + 1.0))
        lines.append("%s\t%s\t%.3f" % (escape(meant), escape(seen), cost))
    return "\n".join(lines) + "\n"


def summarise(pair_files):
    counts = collections.Counter()
    for path in pair_files:
        with open(path, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) < 4 or fields[1] not in ("same", "sub", "merge"):
                    continue
                counts[(fields[2], fields[3])] += 1
    return counts


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--summarise":
        work, out = sys.argv[2], sys.argv[3]
        files = [os.path.join(work, "pairs", f) for f in sorted(os.listdir(os.path.join(work, "pairs")))
                 if f.endswith("-learn.tsv")]
        counts = summarise(files)
        with open(out, "w", encoding="utf-8") as f:
            f.write("# original\tread\tcount: the aligned words of the learning texts\n")
            for (o, r), c in sorted(counts.items()):
                f.write("%s\t%s\t%d\n" % (o, r, c))
        return
    counts_path, out, notes = sys.argv[1], sys.argv[2], sys.argv[3:]
    counts = collections.Counter()
    with open(counts_path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            o, r, c = line.rstrip("\n").split("\t")
            counts[(o, r)] += int(c)
    with open(out, "w", encoding="latin-1", errors="replace") as f:
        f.write(learn(counts, notes))


if __name__ == "__main__":
    main()
