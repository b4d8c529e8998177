#!/usr/bin/env python3
"""Aligns every OCR page with its original, word by word.

pairs.py WORK writes WORK/pairs/LEVEL-SPLIT.tsv, one line an aligned token:
page, kind, original, read, byte offset and byte length of the read token in
the OCR text. Kinds: same (read as written), sub (one word read as another),
merge (several words read as one token), split (one word read as several),
drop (a word not read), extra (a token read from nothing). Tokens are the
blank-separated parts with their leading and trailing punctuation removed.
"""
import difflib
import os
import re
import sys

LEVELS = ["light", "medium", "heavy"]
SPLITS = ["learn", "measure"]
QUOTES = str.maketrans({"\u2019": "'", "\u2018": "'", "\u201c": '"', "\u201d": '"',
                        "\u2014": "-", "\u2013": "-", "\ufb01": "fi", "\ufb02": "fl"})
EDGE = re.compile(r"^[^\w]+|[^\w]+$")
# The marks around a token as they stand in the read text, for the offsets of
# its core: English quotes and the guillemets, low quotes and inverted marks
# of German, French and Spanish.
LEADING = "\"'([{\u2018\u201c*.,;:!?-\u2014\u00ab\u00bb\u201e\u201a\u00bf\u00a1"
TRAILING = "\"')]}\u2019\u201d*.,;:!?-\u2014\u00ab\u00bb\u201c\u2018"


def tokens(text):
    """(core, byte offset, byte length) of each token with a core."""
    out = []
    for m in re.finditer(r"\S+", text):
        raw = m.group(0)
        core = EDGE.sub("", raw.translate(QUOTES))
        if not core:
            continue
        lead = len(raw) - len(raw.lstrip(LEADING))
        start = m.start() + lead
        # The core as it stands in the text, for the offsets.
        length = len(raw) - lead - (len(raw[lead:]) - len(raw[lead:].rstrip(TRAILING)))
        byte = len(text[:start].encode("utf-8"))
        out.append((core, byte, len(text[start:start + max(length, 0)].encode("utf-8"))))
    return out


def align(truth, read):
    """Yields (kind, original, read token or None)."""
    a = [t[0] for t in truth]
    b = [t[0] for t in read]
    matcher = difflib.SequenceMatcher(None, [w.lower() for w in a], [w.lower() for w in b],
                                      autojunk=False)
    for op, i1, i2, j1, j2 in matcher.get_opcodes():
        if op == "equal":
            for k in range(i2 - i1):
                kind = "same" if a[i1 + k] == b[j1 + k] else "sub"
                yield kind, a[i1 + k], read[j1 + k]
        elif op == "delete":
            for k in range(i1, i2):
                yield "drop", a[k], None
        elif op == "insert":
            for k in range(j1, j2):
                yield "extra", "", read[k]
        else:
            n, m = i2 - i1, j2 - j1
            joined = "".join(a[i1:i2]).lower()
            if m == 1 and n >= 2 and difflib.SequenceMatcher(None, joined, b[j1].lower()).ratio() > 0.7:
                yield "merge", " ".join(a[i1:i2]), read[j1]
            elif n == 1 and m >= 2 and difflib.SequenceMatcher(
                    None, a[i1].lower(), "".join(b[j1:j2]).lower()).ratio() > 0.7:
                tok = read[j1]
                end = read[j2 - 1]
                yield "split", a[i1], (" ".join(b[j1:j2]), tok[1], end[1] + end[2] - tok[1])
            else:
                for k in range(max(n, m)):
                    if k < n and k < m:
                        yield ("same" if a[i1 + k] == b[j1 + k] else "sub"), a[i1 + k], read[j1 + k]
                    elif k < n:
                        yield "drop", a[i1 + k], None
                    else:
                        yield "extra", "", read[j1 + k]


def main(work):
    os.makedirs(os.path.join(work, "pairs"), exist_ok=True)
    for level in LEVELS:
        for split in SPLITS:
            folder = os.path.join(work, "ocr", level, split)
            if not os.path.isdir(folder):
                continue
            lines = []
            for name in sorted(os.listdir(folder)):
                if not name.endswith(".ocr.txt"):
                    continue
                page = name[:-len(".ocr.txt")]
                with open(os.path.join(work, split, page + ".txt"), encoding="utf-8") as f:
                    truth = tokens(f.read())
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    read = tokens(f.read())
                for kind, original, token in align(truth, read):
                    word, offset, length = token if token else ("", -1, 0)
                    lines.append("\t".join([page, kind, original, word, str(offset), str(length)]))
            with open(os.path.join(work, "pairs", "%s-%s.tsv" % (level, split)), "w") as f:
                f.write("\n".join(lines) + "\n")
            print("%s %s: %d tokens" % (level, split, len(lines)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "work"))
