#!/usr/bin/env python3
"""The errors of the OCR text by kind, before and after orth correct.

kinds.py WORK ORTH [--split SPLIT] [--levels L1,L2] [--table OUT.md] [--label NAME]
WORK is a work folder of bench/ocr/run (the measured prose pages) or of
docs.py (the technical pages); SPLIT is measure unless told (learn: the
learning texts, for tuning). Each page is aligned with its original word by
word (pairs.py) as read and as corrected, and every aligned word that is
wrong is counted under one kind:
  non-word      one word read as a token that no word list holds
  real-word     one word read as another word (of for or, fie for file)
  case          the right letters in the wrong case (Packages for packages)
  glued         two words read as one token joined by a stray ' or -
  run together  two or more words read as one token
  other         words dropped, tokens read from nothing, a word read as two
It prints, for each level, the count of each kind before and after, the word
error rate before and after, the correct words that a change touched, and per
source of change how many changes mended a word and how many broke a correct
one.
"""
import collections
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import evaluate  # noqa: E402
import pairs  # noqa: E402

KINDS = ["non-word", "real-word", "case", "glued", "run together", "other"]
MARK = re.compile(r"\w['-]\w")


def kind_of(kind, original, read, reference):
    if kind == "sub":
        if original.lower() == read.lower():
            return "case"
        return "real-word" if read.lower() in reference else "non-word"
    if kind == "merge":
        return "glued" if MARK.search(read) else "run together"
    return "other"


def count_kinds(truth, read, reference):
    counts = collections.Counter()
    for kind, original, token in pairs.align(truth, read):
        if kind == "same":
            continue
        counts[kind_of(kind, original, token[0] if token else "", reference)] += 1
    return counts


def corrected(raw, changes):
    fixed, at = b"", 0
    for c in sorted(changes, key=lambda c: c["offset"]):
        fixed += raw[at:c["offset"]] + c["new"].encode("utf-8")
        at = c["offset"] + len(c["old"].encode("utf-8"))
    return fixed + raw[at:]


def measure(work, orth, split, level, reference):
    folder = os.path.join(work, "ocr", level, split)
    pages = sorted(f[:-len(".ocr.txt")] for f in os.listdir(folder) if f.endswith(".ocr.txt"))
    paths = [os.path.join(folder, p + ".ocr.txt") for p in pages]
    out = subprocess.run([orth, "correct", "--json", *paths], capture_output=True)
    if out.returncode > 1:  # 1: there were changes
        sys.exit(out.stderr.decode("utf-8", "replace"))
    changes = collections.defaultdict(list)
    for line in out.stdout.decode("utf-8").splitlines():
        c = json.loads(line)
        changes[c["file"]].append(c)
    before, after = collections.Counter(), collections.Counter()
    wer_before = wer_after = words = same = touched = 0
    sources = collections.defaultdict(collections.Counter)
    outcomes = []  # (source, confidence, outcome, old, new) of every change
    for page, path in zip(pages, paths):
        with open(path, "rb") as f:
            raw = f.read()
        with open(os.path.join(work, split, page + ".txt"), encoding="utf-8") as f:
            truth = pairs.tokens(f.read())
        read = pairs.tokens(raw.decode("utf-8", "replace"))
        fixed = pairs.tokens(corrected(raw, changes[path]).decode("utf-8", "replace"))
        before += count_kinds(truth, read, reference)
        after += count_kinds(truth, fixed, reference)
        cores = [t[0] for t in truth]
        wer_before += evaluate.edit_distance(cores, [t[0] for t in read])
        wer_after += evaluate.edit_distance(cores, [t[0] for t in fixed])
        words += len(cores)
        # What each change did to the word aligned at its token.
        at = {}
        for kind, original, token in pairs.align(truth, read):
            if token:
                at[token[1]] = (kind, original)
                same += kind == "same"
        for c in changes[path]:
            kind, original = at.get(c["offset"], ("other", ""))
            if kind == "same":
                outcome = "broke"
                touched += 1
            elif original.lower() == c["new"].lower() or original == c["new"]:
                outcome = "mended"
            else:
                outcome = "missed"
            sources[c["source"]][outcome] += 1
            outcomes.append((c["source"], c["confidence"], outcome, c["old"], c["new"]))
    return {"before": before, "after": after, "wer_before": 100.0 * wer_before / words,
            "wer_after": 100.0 * wer_after / words, "changed": 1000.0 * touched / max(same, 1),
            "correct": same, "sources": sources, "outcomes": outcomes}


def table(label, results):
    lines = ["| %s | " % label + " | ".join("%s before / after" % k for k in KINDS) +
             " | WER before / after | correct words changed |",
             "|---|" + "---|" * (len(KINDS) + 2)]
    for level, r in results.items():
        cells = ["%d / %d" % (r["before"][k], r["after"][k]) for k in KINDS]
        lines.append("| %s | %s | %.2f / %.2f %% (%+.0f %%) | %.2f in 1,000 |" % (
            level, " | ".join(cells), r["wer_before"], r["wer_after"],
            100.0 * (r["wer_after"] - r["wer_before"]) / max(r["wer_before"], 1e-9), r["changed"]))
    return "\n".join(lines) + "\n"


def main():
    work, orth = sys.argv[1], sys.argv[2]
    option = lambda name, default: sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default
    split = option("--split", "measure")
    levels = [l for l in option("--levels", ",".join(evaluate.LEVELS)).split(",")
              if os.path.isdir(os.path.join(work, "ocr", l, split))]
    reference = evaluate.reference_words()
    results = {}
    for level in levels:
        r = measure(work, orth, split, level, reference)
        results[level] = r
        print("%s: %s; changes by source (mended / missed / broke): %s" % (
            level, ", ".join("%s %d -> %d" % (k, r["before"][k], r["after"][k]) for k in KINDS),
            ", ".join("%s %d / %d / %d" % (s, n["mended"], n["missed"], n["broke"])
                      for s, n in sorted(r["sources"].items()))), flush=True)
        if "--list" in sys.argv:
            for source, confidence, outcome, old, new in sorted(r["outcomes"]):
                print("  %s %.3f %s %s -> %s" % (source, confidence, outcome, old, new))
    text = table(option("--label", "degradation"), results)
    print(text)
    if "--table" in sys.argv:
        with open(option("--table", None), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
