#!/usr/bin/env python3
"""Measures orth correct on held-out pages of package READMEs and NEWS files:
text full of names, commands, paths and versions, which no model learned from.

docs.py WORK ORTH [LEVEL...]     (levels: default light)
Cuts a page of about 260 words from the start of each of 40 README and NEWS
files of /usr/share/doc (chosen with a fixed seed; spelling tools' own files,
and the documents of the other benchmarks and of the context counts, left
out), renders and reads each at the levels with render-page, aligns them with
pairs.py and prints the word error rate before and after orth correct and the
share of correctly read tokens that it changed, then the errors by kind
before and after (kinds.py). Needs what make-ocr needs.
"""
import glob
import gzip
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = 40
WORDS_PER_PAGE = 260
LEFT_OUT = re.compile(r"spell|\.html|\.pdf|debian-faq|developers-reference|gnu-standards|"
                      r"fortune|debian-reference")


def cut_pages(out):
    files = sorted(glob.glob("/usr/share/doc/*/README*") + glob.glob("/usr/share/doc/*/NEWS*"))
    files = [f for f in files if not LEFT_OUT.search(f)]
    random.Random(3).shuffle(files)
    count = 0
    for path in files:
        try:
            opener = gzip.open if path.endswith(".gz") else open
            with opener(path, "rt", encoding="utf-8", errors="strict") as f:
                text = f.read()
        except (OSError, UnicodeDecodeError, EOFError):
            continue
        if len(text.split()) < WORDS_PER_PAGE + 40:
            continue
        lines, words = [], 0
        for line in text.split("\n"):
            lines.append(line.rstrip())
            words += len(line.split())
            if words >= WORDS_PER_PAGE:
                break
        page = "\n".join(lines)
        if sum(c.isalpha() for c in page) < 0.6 * len(page):
            continue  # tables and listings
        name = re.sub(r"[^A-Za-z0-9]+", "-", path[len("/usr/share/doc/"):])
        with open(os.path.join(out, name + ".txt"), "w", encoding="utf-8") as f:
            f.write(page + "\n")
        count += 1
        if count >= PAGES:
            break


def main():
    work, orth = sys.argv[1], sys.argv[2]
    levels = sys.argv[3:] or ["light"]
    pages = os.path.join(work, "measure")
    os.makedirs(pages, exist_ok=True)
    if not os.listdir(pages):
        cut_pages(pages)
    jobs = []
    for level in levels:
        os.makedirs(os.path.join(work, "ocr", level, "measure"), exist_ok=True)
        for seed, page in enumerate(sorted(os.listdir(pages)), 1):
            out = os.path.join(work, "ocr", level, "measure", page[:-len(".txt")])
            if not os.path.exists(out + ".ocr.txt"):
                jobs.append("%s %s %d %s" % (os.path.join(pages, page), level, seed, out))
    environment = dict(os.environ, OMP_THREAD_LIMIT="1")
    subprocess.run(["xargs", "-r", "-P", os.environ.get("OCR_JOBS", "8"), "-L", "1",
                    os.path.join(HERE, "render-page")], input="\n".join(jobs), text=True,
                   check=True, env=environment)
    subprocess.run([sys.executable, os.path.join(HERE, "pairs.py"), work], check=True,
                   stdout=subprocess.DEVNULL)
    sys.path.insert(0, HERE)
    import evaluate
    import kinds
    evaluate.SPLIT = "measure"
    for level in levels:
        rows = evaluate.read_pairs(work, level)
        r = evaluate.measure_correct(work, level, orth, rows)
        same = sum(1 for row in rows if row[1] == "same")
        print("%s: WER %.2f %% -> %.2f %% (%+.1f %%), %.2f in 1,000 of %d correct tokens changed"
              % (level, r["wer_before"], r["wer_after"],
                 100 * (r["wer_after"] - r["wer_before"]) / r["wer_before"], r["changed"], same))
    reference = evaluate.reference_words()
    print(kinds.table("technical pages", {level: kinds.measure(work, orth, "measure", level, reference)
                                          for level in levels}))


if __name__ == "__main__":
    main()
