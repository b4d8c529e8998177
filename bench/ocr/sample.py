#!/usr/bin/env python3
"""Keeps a small fixed sample of the measured OCR pairs for the layer's CI test.

sample.py WORK ORTH OUTPUT: non-word errors of every degradation (original
and read token) and correctly read tokens that Orth reports all the same
(names, terms), every n-th of them, as "kind<TAB>level<TAB>original<TAB>read"
lines: kind "error" or "kept".
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import evaluate  # noqa: E402

PER_LEVEL = 100  # non-word errors a degradation
KEPT = 150       # reported correct tokens in all


def every(items, count):
    step = max(1, len(items) // count)
    return items[::step][:count]


def main(work, orth, out):
    reference = evaluate.reference_words()
    lines, flagged_same = [], []
    for level in evaluate.LEVELS:
        rows = evaluate.read_pairs(work, level)
        same, _, nonwords = evaluate.classify(rows, reference)
        lines += ["error\t%s\t%s\t%s" % (level, o, r) for o, r in every(sorted(set(nonwords)), PER_LEVEL)]
        flagged_same += [(level, w) for w in sorted(set(same))]
    pipe = evaluate.Pipe([orth, "pipe", "--engine-order"])
    reported = [(level, w) for level, w in flagged_same if pipe.ask(w)[0]]
    pipe.close()
    lines += ["kept\t%s\t%s\t%s" % (level, w, w) for level, w in every(reported, KEPT)]
    with open(out, "w", encoding="utf-8") as f:
        f.write("# Pairs of the OCR benchmark (bench/ocr/sample.py): kind, degradation, original, read\n")
        f.write("\n".join(lines) + "\n")
    print(len(lines), "pairs")


if __name__ == "__main__":
    main(*sys.argv[1:4])
