#!/usr/bin/env python3
"""Measures Orth, Aspell and Hunspell on the typing slips of each language.

measure.py WORDS_FOLDER ORTH --table OUT.md [--json OUT.json] [--jobs N]

WORDS_FOLDER holds NAME.tsv files from words.py. Every checker is asked
through its pipe protocol (-a), one word a line, as bench/ocr does for English,
with HOME in an empty folder so that no personal word list takes part.
Figures per language and checker:
  top-1 / top-5  share of slips whose word is the first / among the first five
                 suggestions (ignoring case); a slip the checker accepts counts
                 as a miss
  accepted       share of slips the checker accepts as words
(each also by kind of edit in the --json file)
and, for Orth, the share of the sampled words it accepts as they are, in
capitals and capitalised (a check of the bundled list and of case).
A peer's dictionary that is not installed is "not installed (its package)".
"""
import argparse
import concurrent.futures
import importlib.util
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def load_pipe_client():
    # evaluate.py imports its neighbours (languages.py); they come after our
    # own modules, so that none of them shadows one of ours.
    folder = os.path.join(HERE, "..", "ocr")
    if folder not in sys.path:
        sys.path.append(folder)
    path = os.path.join(folder, "evaluate.py")
    spec = importlib.util.spec_from_file_location("ocr_evaluate", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.Pipe


Pipe = load_pipe_client()

# The peers' dictionaries by bundled name: Aspell's language, Hunspell's
# dictionary, and the Debian packages that install them.
PEERS = {
    "de_DE": ("de_DE", "de_DE", "aspell-de", "hunspell-de-de"),
    "de_CH": ("de_CH", "de_CH", "aspell-de", "hunspell-de-ch"),
    "fr_FR": ("fr_FR", "fr_FR", "aspell-fr", "hunspell-fr"),
    "es_ES": ("es", "es_ES", "aspell-es", "hunspell-es"),
    "it_IT": ("it", "it_IT", "aspell-it", "hunspell-it"),
    "pt_PT": ("pt_PT", "pt_PT", "aspell-pt-pt", "hunspell-pt-pt"),
    "pt_BR": ("pt_BR", "pt_BR", "aspell-pt-br", "hunspell-pt-br"),
    "nl_NL": ("nl", "nl_NL", "aspell-nl", "hunspell-nl"),
    "da_DK": ("da", "da_DK", "aspell-da", "hunspell-da"),
    "sv_SE": ("sv", "sv_SE", "aspell-sv", "hunspell-sv"),
    "nb_NO": ("nb", "nb_NO", "aspell-no", "hunspell-no"),
    "nn_NO": ("nn", "nn_NO", "aspell-no", "hunspell-no"),
    "ca_ES": ("ca", "ca_ES", "aspell-ca", "hunspell-ca"),
}
CHECKERS = ["Orth (layer)", "Orth (engine order)", "Aspell", "Hunspell"]


def aspell_languages():
    try:
        out = subprocess.run(["aspell", "dicts"], capture_output=True, text=True).stdout
    except FileNotFoundError:
        return set()
    return set(out.split())


def hunspell_dictionaries():
    try:
        out = subprocess.run(["hunspell", "-D"], input="", capture_output=True, text=True)
    except FileNotFoundError:
        return set()
    listed = (out.stdout + out.stderr).split("AVAILABLE DICTIONARIES", 1)[-1]
    return {os.path.basename(line.strip()) for line in listed.splitlines()[1:]}


def commands(name, orth, aspells, hunspells):
    """Each checker's pipe command for a language, or why it is absent."""
    found = {
        "Orth (layer)": [orth, "pipe", "-d", name],
        "Orth (engine order)": [orth, "pipe", "-d", name, "--engine-order"],
    }
    peer = PEERS.get(name)
    for checker, index, available, command in [
            ("Aspell", 0, aspells, lambda d: ["aspell", "-a", "--lang=" + d, "--encoding=utf-8"]),
            ("Hunspell", 1, hunspells, lambda d: ["hunspell", "-a", "-i", "utf-8", "-d", d])]:
        if peer is None:
            found[checker] = "not measured"
        elif peer[index] not in available:
            found[checker] = "not installed (%s)" % peer[index + 2]
        else:
            found[checker] = command(peer[index])
    return found


def read_words(path):
    """The rows of a words file and the source its first line names."""
    rows, source = [], ""
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# source: "):
                source = line[len("# source: "):].strip()
            elif not line.startswith("#") and line.strip():
                rows.append(line.rstrip("\n").split("\t"))
    return rows, source


def capitalised(word):
    return word[:1].upper() + word[1:]


def shares(outcomes):
    """top-1, top-5 and accepted shares of (first, among five, accepted) rows."""
    n = max(len(outcomes), 1)
    return {key: 100.0 * sum(o[i] for o in outcomes) / n
            for i, key in enumerate(["top1", "top5", "accepted"])}


def measure_slips(command, rows):
    """The shares over all slips, and over the slips of each kind of edit."""
    pipe = Pipe(command)
    outcomes = []
    for word, typo, kind, *_ in rows:
        reported, suggestions, _ = pipe.ask(typo)
        suggestions = [s.lower() for s in suggestions[:5]]
        outcomes.append((kind, bool(suggestions) and suggestions[0] == word.lower(),
                         word.lower() in suggestions, not reported))
    pipe.close()
    result = shares([o[1:] for o in outcomes])
    result["by edit"] = {kind: shares([o[1:] for o in outcomes if o[0] == kind])
                         for kind in sorted({o[0] for o in outcomes})}
    return result


def measure_acceptance(command, rows):
    """The shares of the sampled words Orth accepts in three cases."""
    pipe = Pipe(command)
    shares = {}
    for case, form in [("as is", lambda w: w), ("in capitals", str.upper), ("capitalised", capitalised)]:
        shares[case] = 100.0 * sum(not pipe.ask(form(r[0]))[0] for r in rows) / max(len(rows), 1)
    pipe.close()
    return shares


def measure_language(name, words_file, orth, aspells, hunspells):
    rows, source = read_words(words_file)
    result = {"words": len(rows), "source": source}
    for checker, command in commands(name, orth, aspells, hunspells).items():
        result[checker] = measure_slips(command, rows) if isinstance(command, list) else command
    result["orth accepts"] = measure_acceptance([orth, "pipe", "-d", name], rows)
    print("%s: %s" % (name, json.dumps(result, ensure_ascii=False)), flush=True)
    return result


def figure(entry):
    if isinstance(entry, str):
        return entry
    return "%.1f / %.1f" % (entry["top1"], entry["top5"])


def share(entry, key):
    return "%.1f" % entry[key] if isinstance(entry, dict) else "-"


def write_table(results, path):
    """The accuracy table, then the table of accepted slips and words."""
    lines = ["| name | test words from | words | " + " | ".join(
                 "%s top-1 / top-5 %%" % c for c in CHECKERS) + " |",
             "|---|---|---|" + "---|" * len(CHECKERS)]
    for name, r in results.items():
        lines.append("| `%s` | %s | %d | %s |" % (name, r["source"], r["words"],
                                                  " | ".join(figure(r[c]) for c in CHECKERS)))
    peers = ["Orth (layer)", "Aspell", "Hunspell"]
    cases = ["as is", "in capitals", "capitalised"]
    lines += ["", "| name | " + " | ".join("slips %s accepts %%" % c for c in peers) + " | " +
              " | ".join("words Orth accepts %s %%" % c for c in cases) + " |",
              "|---|" + "---|" * (len(peers) + len(cases))]
    for name, r in results.items():
        lines.append("| `%s` | %s | %s |" % (name, " | ".join(share(r[c], "accepted") for c in peers),
                                            " | ".join(share(r["orth accepts"], c) for c in cases)))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if sys.argv[1:] == ["names"]:
        print("\n".join(PEERS))
        return
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("words")
    parser.add_argument("orth")
    parser.add_argument("--table", required=True)
    parser.add_argument("--json")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    orth = os.path.abspath(args.orth)
    given = {f[:-len(".tsv")] for f in os.listdir(args.words) if f.endswith(".tsv")}
    names = [n for n in PEERS if n in given] + sorted(given - set(PEERS))
    aspells, hunspells = aspell_languages(), hunspell_dictionaries()
    with tempfile.TemporaryDirectory() as home:
        os.environ["HOME"] = home
        os.environ["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = {n: pool.submit(measure_language, n, os.path.join(args.words, n + ".tsv"),
                                      orth, aspells, hunspells) for n in names}
            results = {n: futures[n].result() for n in names}
    write_table(results, args.table)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(results, f, indent=1, ensure_ascii=False)


if __name__ == "__main__":
    main()
