#!/usr/bin/env python3
"""Top-1 and top-5 of orth's suggestions for single-edit typos of words drawn
from each language's held-out prose (corpus.py), with the correction layer and
in the engine's order.

    measure-ranking.py ORTH [LANG...]     (bundled names: de_DE fr_FR ...)

Words: tokens of at least three letters of the held-out files that the
language's lexicon accepts, drawn by frequency (each word once), fixed seed.
Typos: one insertion, deletion, substitution (letters of the language's
words) or transposition of neighbours that the lexicon rejects. Suggestions
are compared ignoring case.
"""
import random
import subprocess
import sys

import corpus

WORDS = 500
SEED = 22


def pipe(orth, language, words, extra=()):
    """The pipe protocol's answers, one a word: None for an accepted word,
    else the list of suggestions."""
    lines = "".join("^%s\n" % w for w in words)
    out = subprocess.run([orth, "pipe", "-d", language, *extra], input=lines,
                         capture_output=True, text=True, check=True).stdout
    answers, current = [], []
    for line in out.split("\n")[1:]:
        if line == "":
            answers.append(current)
            current = []
        else:
            current.append(line)
    results = []
    for block in answers[:len(words)]:
        if all(line.startswith(("*", "+", "-")) for line in block):
            results.append(None)
        elif block[0].startswith("&"):
            results.append([s.strip() for s in block[0].split(":", 1)[1].split(",")])
        else:
            results.append([])
    return results


def held_out_tokens(code):
    import importlib
    counter = importlib.import_module("count-words")
    tokens = []
    for path in corpus.files(code, "held-out"):
        text = corpus.text(path)
        tokens += [m.group(0) for m in counter.WORD.finditer(text)
                   if len(m.group(0)) >= 3 and m.group(0).isalpha()]
    return tokens


def typo(word, alphabet, rng):
    i = rng.randrange(len(word))
    kind = rng.choice("idst")
    if kind == "i":
        return word[:i] + rng.choice(alphabet) + word[i:]
    if kind == "d":
        return word[:i] + word[i + 1:]
    if kind == "s":
        return word[:i] + rng.choice([c for c in alphabet if c != word[i].lower()]) + word[i + 1:]
    i = min(i, len(word) - 2)
    return word[:i] + word[i + 1] + word[i] + word[i + 2:]


def sample(orth, language):
    rng = random.Random(SEED)
    tokens = held_out_tokens(corpus.language(language))
    alphabet = sorted({c for t in tokens for c in t.lower() if c.isalpha() and ord(c) < 0x180})
    rng.shuffle(tokens)
    distinct = list(dict.fromkeys(tokens))[:WORDS * 3]
    accepted = [w for w, a in zip(distinct, pipe(orth, language, distinct)) if a is None]
    pairs = [(w, typo(w, alphabet, rng)) for w in accepted[:WORDS * 2]]
    flagged = pipe(orth, language, [t for _, t in pairs])
    return [(w, t) for (w, t), a in zip(pairs, flagged) if a is not None][:WORDS]


def score(orth, language, pairs, extra=()):
    top1 = top5 = 0
    for (word, _), found in zip(pairs, pipe(orth, language, [t for _, t in pairs], extra)):
        found = [s.lower() for s in (found or [])]
        top1 += bool(found) and found[0] == word.lower()
        top5 += word.lower() in found[:5]
    return 100.0 * top1 / len(pairs), 100.0 * top5 / len(pairs)


def main(orth, languages):
    print("| language | typos | layer top-1 | layer top-5 | engine top-1 | engine top-5 |")
    print("|---|---|---|---|---|---|")
    for language in languages:
        pairs = sample(orth, language)
        layer = score(orth, language, pairs)
        engine = score(orth, language, pairs, ["--engine-order"])
        print("| %s | %d | %.1f | %.1f | %.1f | %.1f |" % ((language, len(pairs)) + layer + engine),
              flush=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:] or [n for n in corpus.BUNDLED])
