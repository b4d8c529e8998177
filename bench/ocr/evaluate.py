#!/usr/bin/env python3
"""Measures Orth (engine order and correction layer), Hunspell and Aspell on
the OCR pairs and on codespell's typing errors (the half that slips.py holds
out from tuning), and orth correct on the OCR pages. Orth's layer is told
where each text comes from (--source ocr, --source typing).

evaluate.py WORK ORTH [--lang CODE] [--table OUT.md]     (default: en)
The spell checkers are asked through their pipe protocol (-a), one token a
line, so each is a black box treated alike. Figures:
  recall       share of misread tokens that the checker reports
  false alarm  share of tokens read correctly that it reports
  top-1/top-5  share of non-word errors whose original is the first / among
               the first five suggestions (compared ignoring case); a non-word
               error is a misread token with a letter that no word list holds,
               whose original is a word (or words run together) at most two
               edits or a third of its letters away
  WER          word error rate of the OCR text, and after orth correct
  changed      share of correctly read tokens that orth correct changed
  p50          median time of one reported word's answer in the pipe
The typing errors are English only; for the other languages each checker
takes that language's dictionary and orth correct its lexicon (-d).
"""
import json
import os
import re
import statistics
import subprocess
import sys
import time

import languages

LEVELS = ["light", "medium", "heavy"]
CODESPELL = "/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt"
TOKEN = re.compile(r"^[A-Za-z\u00c0-\u00ff\u0152\u01530-9]+(?:['-][A-Za-z\u00c0-\u00ff\u0152\u01530-9]+)*$")
# The texts measured: the measuring texts; the learning texts only to tune.
SPLIT = os.environ.get("EVAL_SPLIT", "measure")


def reference_words(code="en"):
    words = set()
    for path in [languages.language(code).words]:
        with open(path, encoding="utf-8") as f:
            words.update(line.strip().lower() for line in f)
    return words


class Pipe:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, encoding="utf-8", errors="replace", bufsize=1)
        self.process.stdout.readline()  # the banner

    def ask(self, word):
        """(reported, suggestions, seconds) for one word."""
        start = time.perf_counter()
        self.process.stdin.write("^" + word + "\n")
        self.process.stdin.flush()
        reported, suggestions = False, None
        while True:
            line = self.process.stdout.readline()
            if line == "":
                raise RuntimeError("the checker stopped")
            line = line.rstrip("\n")
            if line == "":
                break
            if line[0] in "&#":
                reported = True
                if suggestions is None:
                    suggestions = line.split(": ", 1)[1].split(", ") if line[0] == "&" else []
        return reported, suggestions or [], time.perf_counter() - start

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def checkers(orth, source, code="en"):
    """The checkers of a language, Orth's layer told where the text comes
    from (ocr or typing)."""
    language = languages.language(code)
    dictionary = languages.orth_options(code)
    return {
        "Orth (engine order)": [orth, "pipe", "--engine-order", *dictionary],
        "Orth (layer)": [orth, "pipe", "--source", source, *dictionary],
        "Hunspell": ["hunspell", "-a", "-i", "utf-8", "-d", language.hunspell],
        "Aspell": ["aspell", "-a", "--lang=" + language.aspell, "--encoding=utf-8"],
    }


def read_pairs(work, level):
    rows = []
    with open(os.path.join(work, "pairs", "%s-%s.tsv" % (level, SPLIT)), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 6:
                rows.append(fields)
    return rows


def classify(rows, reference):
    """The tokens read correctly, the misread ones, and the non-word errors."""
    same, errors, nonwords = [], [], []
    for page, kind, original, read, offset, length in rows:
        if kind == "same" and TOKEN.match(read):
            same.append(read)
        elif kind in ("sub", "merge") and original.lower() != read.lower():
            errors.append((original, read))
            if (TOKEN.match(read) and re.search(r"[^\W\d_]", read)
                    and read.lower() not in reference
                    and all(w.lower() in reference for w in original.split())
                    and TOKEN.match(original.replace(" ", "a"))
                    and misreading(original.lower(), read.lower())):
                nonwords.append((original, read))
    return same, errors, nonwords


def edit_distance(a, b):
    """Levenshtein distance of two sequences (letters of a word, words of a text)."""
    previous = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        current = [i] + [0] * len(b)
        for j, y in enumerate(b, 1):
            current[j] = min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (x != y))
        previous = current
    return previous[-1]


def misreading(original, read):
    """A word read wrongly, not a garbled line that the alignment paired with
    the wrong words: at most two edits, or a third of the word's letters."""
    return edit_distance(original, read) <= max(2, len(original) // 3)


def measure_checker(command, same, errors, nonwords, timings=None):
    pipe = Pipe(command)
    cache = {}

    def ask(word):
        if word not in cache:
            cache[word] = pipe.ask(word)
            if timings is not None and cache[word][0]:
                timings.append(cache[word][2])
        return cache[word]

    false_alarms = sum(1 for w in same if ask(w)[0])
    found = sum(1 for _, r in errors if TOKEN.match(r) and ask(r)[0])
    top1 = top5 = 0
    for original, read in nonwords:
        suggestions = [s.lower() for s in ask(read)[1][:5]]
        if suggestions and suggestions[0] == original.lower():
            top1 += 1
        if original.lower() in suggestions:
            top5 += 1
    pipe.close()
    n = max(len(nonwords), 1)
    return {"recall": 100.0 * found / max(len(errors), 1),
            "false_alarm": 100.0 * false_alarms / max(len(same), 1),
            "top1": 100.0 * top1 / n, "top5": 100.0 * top5 / n}


def cores(text):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import pairs
    return [t[0] for t in pairs.tokens(text)]


def measure_correct(work, level, orth, rows, extra=()):
    folder = os.path.join(work, "ocr", level, SPLIT)
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".ocr.txt"))
    paths = [os.path.join(folder, p) for p in pages]
    start = time.perf_counter()
    out = subprocess.run([orth, "correct", "--json", *extra, *paths], capture_output=True)
    correct_seconds = time.perf_counter() - start
    start = time.perf_counter()
    subprocess.run([orth, "check", *extra, *paths], capture_output=True)
    check_seconds = time.perf_counter() - start
    changes = {}
    for line in out.stdout.decode("utf-8").splitlines():
        c = json.loads(line)
        changes.setdefault(c["file"], []).append(c)
    before = after = total = 0
    for page, path in zip(pages, paths):
        with open(path, "rb") as f:
            raw = f.read()
        fixed, at = b"", 0
        for c in sorted(changes.get(path, []), key=lambda c: c["offset"]):
            fixed += raw[at:c["offset"]] + c["new"].encode("utf-8")
            at = c["offset"] + len(c["old"].encode("utf-8"))
        fixed += raw[at:]
        with open(os.path.join(work, SPLIT, page[:-len(".ocr.txt")] + ".txt"), encoding="utf-8") as f:
            truth = cores(f.read())
        before += edit_distance(truth, cores(raw.decode("utf-8", "replace")))
        after += edit_distance(truth, cores(fixed.decode("utf-8", "replace")))
        total += len(truth)
    # Correctly read tokens that a change touched.
    spans = {}
    for path, list_ in changes.items():
        spans[os.path.basename(path)[:-len(".ocr.txt")]] = [(c["offset"], len(c["old"].encode("utf-8"))) for c in list_]
    same = changed = 0
    for page, kind, original, read, offset, length in rows:
        if kind != "same":
            continue
        same += 1
        o = int(offset)
        if any(s < o + int(length) and o < s + n for s, n in spans.get(page, [])):
            changed += 1
    return {"wer_before": 100.0 * before / total, "wer_after": 100.0 * after / total,
            "changed": 1000.0 * changed / max(same, 1), "changes": sum(len(v) for v in changes.values()),
            "correct_seconds": correct_seconds, "check_seconds": check_seconds}


def typing_pairs(reference):
    """The usable codespell pairs, (correction, misspelling), in the list's
    order: one correction, a word of the reference list, for a misspelling
    that it does not hold."""
    usable = []
    with open(CODESPELL, encoding="utf-8") as f:
        for line in f:
            if "->" not in line:
                continue
            wrong, fixes = line.rstrip("\n").split("->", 1)
            fixes = [x.strip() for x in fixes.split(",") if x.strip()]
            if len(fixes) != 1 or not TOKEN.match(wrong) or not TOKEN.match(fixes[0]):
                continue
            if fixes[0].lower() in reference and wrong.lower() not in reference:
                usable.append((fixes[0], wrong))
    return usable


def main():
    code, argv = languages.split_option(sys.argv[1:])
    work, orth = argv[0], argv[1]
    table = argv[argv.index("--table") + 1] if "--table" in argv else None
    only = os.environ.get("CHECKERS")
    reference = reference_words(code)
    results = {}
    for level in LEVELS:
        if not os.path.exists(os.path.join(work, "pairs", "%s-%s.tsv" % (level, SPLIT))):
            continue
        rows = read_pairs(work, level)
        same, errors, nonwords = classify(rows, reference)
        entry = {"tokens": len(same) + len(errors), "errors": len(errors), "nonwords": len(nonwords)}
        for name, command in checkers(orth, "ocr", code).items():
            if only and name not in only.split(","):
                continue
            timings = [] if name == "Orth (layer)" else None
            entry[name] = measure_checker(command, same, errors, nonwords, timings)
            if timings:
                entry[name]["p50_ms"] = 1000 * statistics.median(timings)
            print(level, name, entry[name], flush=True)
        entry["correct"] = measure_correct(work, level, orth, rows, languages.orth_options(code))
        print(level, "orth correct", entry["correct"], flush=True)
        results[level] = entry
    if code == "en":
        measure_typing(results, reference, orth, only)
    with open(os.path.join(work, "results.json"), "w") as f:
        json.dump(results, f, indent=1)
    if table:
        write_table(results, table)


def measure_typing(results, reference, orth, only):
    """Typed text: the half of codespell's pairs that the typing weights
    were not tuned on."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import slips
    typing = slips.pairs(reference, "measure")
    entry = {"pairs": len(typing)}
    for name, command in checkers(orth, "typing").items():
        if only and name not in only.split(","):
            continue
        entry[name] = measure_checker(command, [], [], typing)
        print("typing", name, entry[name], flush=True)
    results["typing"] = entry


def pooled_row(results, names):
    """Top-1 / top-5 over the non-word errors of every degradation, weighed
    by their number: a figure less at the mercy of a few errors."""
    levels = [results[level] for level in LEVELS if level in results]
    total = sum(r["nonwords"] for r in levels)
    cells = []
    for n in names:
        if not all(n in r for r in levels) or not total:
            cells.append("-")
            continue
        top1 = sum(r[n]["top1"] * r["nonwords"] for r in levels) / total
        top5 = sum(r[n]["top5"] * r["nonwords"] for r in levels) / total
        cells.append("%.1f / %.1f" % (top1, top5))
    return "| all three | %d | %s |" % (total, " | ".join(cells))


def write_table(results, path):
    names = ["Hunspell", "Aspell", "Orth (engine order)", "Orth (layer)"]
    lines = ["| degradation (OCR WER) | non-word errors | " +
             " | ".join("%s top-1 / top-5" % n for n in names) + " |",
             "|---|---|" + "---|" * len(names)]
    for level in LEVELS:
        if level not in results:
            continue
        r = results[level]
        cells = ["%.1f / %.1f" % (r[n]["top1"], r[n]["top5"]) if n in r else "-" for n in names]
        lines.append("| %s (%.1f %%) | %d | %s |" % (level, r["correct"]["wer_before"], r["nonwords"],
                                                    " | ".join(cells)))
    lines.append(pooled_row(results, names))
    if "typing" in results:
        r = results["typing"]
        cells = ["%.1f / %.1f" % (r[n]["top1"], r[n]["top5"]) if n in r else "-" for n in names]
        lines.append("| typing (codespell, held out) | %d | %s |" % (r["pairs"], " | ".join(cells)))
    lines += ["", "| degradation | " + " | ".join("%s recall / false alarm" % n for n in names) + " |",
              "|---|" + "---|" * len(names)]
    for level in LEVELS:
        if level not in results:
            continue
        r = results[level]
        cells = ["%.1f / %.2f" % (r[n]["recall"], r[n]["false_alarm"]) if n in r else "-" for n in names]
        lines.append("| %s | %s |" % (level, " | ".join(cells)))
    lines += ["", "| degradation | WER before | WER after orth correct | change | correct words changed | p50 a reported word | orth correct / orth check time |",
              "|---|---|---|---|---|---|---|"]
    for level in LEVELS:
        if level not in results:
            continue
        c = results[level]["correct"]
        p50 = results[level].get("Orth (layer)", {}).get("p50_ms", float("nan"))
        lines.append("| %s | %.2f %% | %.2f %% | %+.0f %% | %.2f in 1,000 | %.2f ms | %.1f |" % (
            level, c["wer_before"], c["wer_after"], 100.0 * (c["wer_after"] - c["wer_before"]) / max(c["wer_before"], 1e-9),
            c["changed"], p50, c["correct_seconds"] / max(c["check_seconds"], 1e-9)))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
