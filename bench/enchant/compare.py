#!/usr/bin/env python3
"""Per-word cost of checking and suggesting through Enchant with Orth against
orth check on the same words. Run inside scripts/with-enchant-provider (by
bench/enchant/run), which shows Enchant the installed provider and names the
installed orth command ($ORTH_TEST_ORTH) and provider ($ORTH_TEST_PROVIDER).

Cases: the words of prose as they come (words come back: the engine's check
cache helps both), the distinct words of a word list each once (no cache
helps), and misspellings each once with their suggestions. Each figure is the
median of five runs; a process's start (the same run on one word) is taken
off orth check's time, and Enchant's time is that of its pass over the words
alone. The provider alone is the module driven through its own tables, as
Enchant calls them, without Enchant's work around each call.
  compare.py ENCHANT_WORDS_PROGRAM"""

import os
import pathlib
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

ORTH = os.environ["ORTH_TEST_ORTH"]
HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parents[1]
RUNS = 5


def enchant_run(program, path, suggest, module=None):
    args = [program, "en_US", str(path), "--quiet"] + (["--suggest"] if suggest else [])
    args += ["--provider", module] if module else []
    done = subprocess.run(args, capture_output=True, text=True, check=True)
    return float(done.stderr.split(",")[-1].split()[0])


def orth_run(path, suggest):
    args = [ORTH, "check", "--list"] if not suggest else [ORTH, "check", "--suggestions", "5"]
    start = time.perf_counter()
    with open(path) as words:
        subprocess.run(args, stdin=words, stdout=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def median(f):
    return statistics.median(f() for _ in range(RUNS))


def main():
    program, module = sys.argv[1], os.environ["ORTH_TEST_PROVIDER"]
    env_home = tempfile.mkdtemp()
    os.environ.update(HOME=env_home, XDG_CONFIG_HOME=env_home + "/.config",
                      ENCHANT_CONFIG_DIR=env_home + "/enchant")
    os.makedirs(env_home + "/enchant")
    pathlib.Path(env_home + "/enchant/enchant.ordering").write_text("*:orth\n")
    prose = re.findall(r"[A-Za-z]+(?:'[a-z]+)?", (SOURCE / "README.md").read_text())
    listed = [w for w in (SOURCE / "data/en_US/words.txt").read_text().split()
              if w.isascii() and w.isalpha()]
    rng = random.Random(7)
    distinct = rng.sample(listed, 20000)
    wrong = []
    for w in rng.sample([w for w in listed if len(w) >= 5 and w.islower()], 300):
        i = rng.randrange(1, len(w) - 1)
        wrong.append(w[:i] + w[i + 1] + w[i] + w[i + 2:])
    cases = [("prose as it comes (check)", prose, False),
             ("distinct words, each once (check)", distinct, False),
             ("misspellings, each once (check and suggest)", wrong, True)]
    print("| case | words | through Enchant | the provider alone | orth check | "
          "Enchant ÷ orth check | provider ÷ orth check |")
    print("|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as work:
        one = pathlib.Path(work) / "one"
        for name, words, suggest in cases:
            path = pathlib.Path(work) / "words"
            path.write_text("".join(w + "\n" for w in words))
            one.write_text(words[0] + "\n")
            through_enchant = median(lambda: enchant_run(program, path, suggest))
            alone = median(lambda: enchant_run(program, path, suggest, module))
            startup = median(lambda: orth_run(one, suggest))
            command = median(lambda: orth_run(path, suggest)) - startup
            n = len(words)
            us = 1e6 / n
            print(f"| {name} | {n} | {through_enchant * us:.2f} µs | {alone * us:.2f} µs | "
                  f"{command * us:.2f} µs | {through_enchant / command:.2f} | "
                  f"{alone / command:.2f} |")


if __name__ == "__main__":
    main()
