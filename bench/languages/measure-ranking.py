#!/usr/bin/env python3
"""Top-1 and top-5 of orth's suggestions for single-edit typos of words drawn
from each language's held-out prose (corpus.py), with the correction layer and
in the engine's order.

    measure-ranking.py [--aspell] ORTH [LANG...]   (bundled names: de_DE fr_FR ...)

Words: tokens of at least three letters of the held-out files that the
language's lexicon accepts, drawn by frequency (each word once), fixed seed.
Typos: one insertion, deletion, substitution (the letters of the language's
prose) or transposition of neighbours that the lexicon rejects. Suggestions
are compared ignoring case. --aspell adds Aspell's figures on the same typos
(aspell -a, run as a whole program; Debian's aspell-de, -fr ... dictionaries).
"""
import collections
import random
import subprocess
import sys

import corpus

WORDS = 500
SEED = 22


# Aspell's dictionary of each bundled lexicon.
ASPELL = {
    "de_DE": "de_DE", "de_DE-1901": "de_DE-1901", "de_CH": "de_CH", "fr_FR": "fr", "es_ES": "es",
    "it_IT": "it", "pt_PT": "pt_PT", "pt_BR": "pt_BR", "nl_NL": "nl", "da_DK": "da", "sv_SE": "sv",
    "nb_NO": "nb", "nn_NO": "nn", "ca_ES": "ca",
}


def pipe(orth, language, words, extra=(), command=None):
    """The pipe protocol's answers, one a word: None for an accepted word,
    else the list of suggestions."""
    lines = "".join("^%s\n" % w for w in words)
    out = subprocess.run(command or [orth, "pipe", "-d", language, *extra], input=lines,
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


def language_letters(tokens):
    """The letters of the language's prose: those of at least one in 20,000
    of its letters that Windows-1252 holds (not those of a stray name)."""
    counts = collections.Counter(c for t in tokens for c in t.lower() if c.isalpha())
    total = sum(counts.values())
    return sorted(c for c, n in counts.items()
                  if n * 20000 >= total and c.encode("cp1252", errors="ignore"))


def sample(orth, language):
    rng = random.Random(SEED)
    tokens = held_out_tokens(corpus.language(language))
    alphabet = language_letters(tokens)
    rng.shuffle(tokens)
    distinct = list(dict.fromkeys(tokens))[:WORDS * 3]
    accepted = [w for w, a in zip(distinct, pipe(orth, language, distinct)) if a is None]
    pairs = [(w, typo(w, alphabet, rng)) for w in accepted[:WORDS * 2]]
    flagged = pipe(orth, language, [t for _, t in pairs])
    return [(w, t) for (w, t), a in zip(pairs, flagged) if a is not None][:WORDS]


def score(orth, language, pairs, extra=(), command=None):
    top1 = top5 = 0
    for (word, _), found in zip(pairs, pipe(orth, language, [t for _, t in pairs], extra,
                                            command)):
        found = [s.lower() for s in (found or [])]
        top1 += bool(found) and found[0] == word.lower()
        top5 += word.lower() in found[:5]
    return 100.0 * top1 / len(pairs), 100.0 * top5 / len(pairs)


def main(orth, languages, aspell):
    peer = " aspell top-1 | aspell top-5 |" if aspell else ""
    print("| language | typos | layer top-1 | layer top-5 | engine top-1 | engine top-5 |" + peer)
    print("|---|---|---|---|---|---|" + ("---|---|" if aspell else ""))
    for language in languages:
        pairs = sample(orth, language)
        figures = score(orth, language, pairs) + score(orth, language, pairs, ["--engine-order"])
        if aspell:
            figures += score(orth, language, pairs, command=[
                "aspell", "-a", "--encoding=utf-8", "-d", ASPELL[language]])
        print("| %s | %d |" % (language, len(pairs)) + "".join(" %.1f |" % f for f in figures),
              flush=True)


if __name__ == "__main__":
    args = sys.argv[1:]
    aspell = "--aspell" in args
    args = [a for a in args if a != "--aspell"]
    if not args:
        sys.stderr.write(__doc__)
        sys.exit(2)
    main(args[0], args[1:] or list(corpus.BUNDLED), aspell)
