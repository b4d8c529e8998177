#!/usr/bin/env python3
"""Measures how orth correct mends two words glued by a stray mark.

stray-marks.py WORK ORTH [SPLIT]
The page texts of a split (default: measure) get, with a fixed seed, one
blank in thirty between two words of letters replaced by a '-' (two times in
three) or a "'" (the OCR joins seen on heavily degraded pages: to-your,
The-GNU, we'speak). orth correct runs on the pages so made; the figures are
the share of joins split back into their two words, and how many of the
hyphenated and apostrophe words of the original texts (command-line,
third-party, don't) it changed.
"""
import json
import os
import random
import re
import subprocess
import sys

RATE = 1 / 30
JOIN = re.compile(r"(?<=[A-Za-z]) (?=[A-Za-z])")
ORIGINAL_JOINED = re.compile(r"[A-Za-z]+(?:['-][A-Za-z]+)+")


def glue(text, rng):
    """The text with some blanks replaced, and the byte offsets of the joins."""
    out, joins, last = [], [], 0
    for m in JOIN.finditer(text):
        if rng.random() >= RATE:
            continue
        left = re.search(r"[A-Za-z]+$", text[:m.start()]).group(0)
        right = re.match(r"[A-Za-z]+", text[m.end():]).group(0)
        # A join onto a word that is already joined would make three parts.
        if re.search(r"['-]$", text[:m.start() - len(left)]) or re.match(r"['-]", text[m.end() + len(right):]):
            continue
        mark = "-" if rng.random() < 2 / 3 else "'"
        out.append(text[last:m.start()] + mark)
        last = m.end()
        joins.append((left, right))
    out.append(text[last:])
    return "".join(out), joins


def main():
    work, orth = sys.argv[1], sys.argv[2]
    split = sys.argv[3] if len(sys.argv) > 3 else "measure"
    source = os.path.join(work, split)
    target = os.path.join(work, "stray", split)
    os.makedirs(target, exist_ok=True)
    rng = random.Random(7)
    expected, compounds, paths = {}, {}, []
    for page in sorted(os.listdir(source)):
        with open(os.path.join(source, page), encoding="utf-8") as f:
            text = f.read()
        glued, joins = glue(text, rng)
        path = os.path.join(target, page)
        with open(path, "w", encoding="utf-8") as f:
            f.write(glued)
        paths.append(path)
        expected[path] = joins
        compounds[path] = ORIGINAL_JOINED.findall(text)
    out = subprocess.run([orth, "correct", "--json", *paths], capture_output=True, check=False)
    changes = {}
    for line in out.stdout.decode("utf-8").splitlines():
        c = json.loads(line)
        changes.setdefault(c["file"], []).append(c)
    joins = mended = hyphen_joins = hyphen_mended = 0
    originals = split_originals = 0
    for path in paths:
        made = {(c["old"], c["new"]) for c in changes.get(path, [])}
        olds = {c["old"] for c in changes.get(path, [])}
        for left, right in expected[path]:
            joins += 1
            found = any(new == left + " " + right and old.replace("\u2019", "'") in
                        (left + "-" + right, left + "'" + right) for old, new in made)
            mended += found
        with open(path, encoding="utf-8") as f:
            glued = f.read()
        for left, right in expected[path]:
            if left + "-" + right in glued:
                hyphen_joins += 1
                hyphen_mended += (left + "-" + right, left + " " + right) in made
        for word in compounds[path]:
            originals += 1
            split_originals += word in olds
    print("joins mended: %d of %d (%.1f %%); hyphen joins %d of %d" % (
        mended, joins, 100 * mended / max(joins, 1), hyphen_mended, hyphen_joins))
    print("hyphenated or apostrophe words of the original changed: %d of %d" % (split_originals, originals))


if __name__ == "__main__":
    main()
