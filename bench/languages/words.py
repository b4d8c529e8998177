#!/usr/bin/env python3
"""The test words of one bundled language and a typing slip of each.

words.py NAME OUT.tsv [--count N] [--prose FILE ...]

Words are drawn from real prose in the language: the held-out files of
corpus.py (translated manual pages, documents, help pages and program messages);
--prose FILE takes plain text files in their place. A word of at least
MIN_LETTERS letters is a candidate when the language's bundled list holds it
as written, or in lower case after a capital at the start of a sentence. N distinct words are
drawn with a weight of how often each occurs, with a fixed seed; each gets one
slip (a letter inserted, deleted, substituted by a letter of the language's
alphabet, or two neighbours transposed) that the list holds in no case.
Each line of OUT.tsv: word, slip, kind of edit, occurrences in the prose.
"""
import argparse
import collections
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import corpus  # noqa: E402

SEED = 22
MIN_LETTERS = 3
EDITS = ("insert", "delete", "substitute", "transpose")

# The letters each language writes besides a to z, by its language code.
ALPHABET_EXTRA = {
    "de": "äöüß",
    "fr": "àâæçéèêëîïôœùûüÿ",
    "es": "áéíñóúü",
    "it": "àèéìíîòóù",
    "pt": "áâãàçéêíóôõú",
    "nl": "áéèëïóöü",
    "da": "æøåé",
    "sv": "åäöé",
    "nb": "æøåéóòô",
    "nn": "æøåéóòô",
    "ca": "àçéèíïóòúü",
}


def language_code(name):
    return name.split("_")[0]


def alphabet(name):
    return "abcdefghijklmnopqrstuvwxyz" + ALPHABET_EXTRA[language_code(name)]


def lexicon_row(name):
    """(word list path, its encoding, added words code) from data/languages.cmake."""
    with open(os.path.join(ROOT, "data", "languages.cmake"), encoding="utf-8") as f:
        for row in re.findall(r'^\s*"([^"]+)"\s*$', f.read(), re.M):
            fields = row.split("|")
            if fields[0] == name:
                return fields[2], fields[3], fields[5]
    raise KeyError("%s is no bundled language" % name)


def bundled_words(name):
    """The words of the language's bundled list: the Debian list and ours."""
    path, encoding, added = lexicon_row(name)
    with open(path, encoding=encoding) as f:
        words = {line.strip() for line in f}
    with open(os.path.join(ROOT, "data", "languages", added + ".words"), encoding="utf-8") as f:
        words.update(line.strip() for line in f if not line.startswith("#"))
    words.discard("")
    return words


# How a words file names the kinds of corpus file its texts came from.
KIND_NAMES = {"man": "manual pages", "html": "documents", "help": "help pages",
              "mo": "message catalogues", "office": "message catalogues"}


def prose_texts(name):
    """(the kinds of file and how many of each, texts) of the language's
    held-out prose."""
    paths = corpus.files(name, "held-out")
    kinds = collections.Counter(KIND_NAMES[corpus.kind(p)] for p in paths)
    described = ", ".join("%d %s" % (kinds[k], k) for k in dict.fromkeys(KIND_NAMES.values())
                          if kinds[k])
    return described, [corpus.text(p) for p in paths]


def tokens(text, name):
    # Catalan writes its geminated l with a middle dot inside the word.
    inside = r"(?:·[^\W\d_]+)*" if language_code(name) == "ca" else ""
    return re.findall(r"[^\W\d_]+" + inside, text)


def candidates(texts, name, words):
    """How often each list word of at least MIN_LETTERS letters occurs."""
    counts = collections.Counter()
    for text in texts:
        for token in tokens(text, name):
            if len(token) < MIN_LETTERS:
                continue
            if token in words:
                counts[token] += 1
            elif token[0].isupper() and token[1:].islower() and token.lower() in words:
                counts[token.lower()] += 1
    return counts


def weighted_sample(counts, n, rng):
    """n distinct words, each drawn with a weight of its count."""
    keyed = sorted(((rng.random() ** (1.0 / c), w) for w, c in sorted(counts.items())), reverse=True)
    return [w for _, w in keyed[:n]]


def edit(word, kind, rng, letters):
    if kind == "insert":
        i = rng.randrange(len(word) + 1)
        return word[:i] + rng.choice(letters) + word[i:]
    if kind == "delete":
        i = rng.randrange(len(word))
        return word[:i] + word[i + 1:]
    if kind == "substitute":
        i = rng.randrange(len(word))
        return word[:i] + rng.choice([c for c in letters if c != word[i]]) + word[i + 1:]
    i = rng.randrange(len(word) - 1)
    return word[:i] + word[i + 1] + word[i] + word[i + 2:]


def slip(word, rng, letters, lowered):
    """(typo, kind): one edit of word that the list holds in no case, or None.
    A capitalised word is edited in lower case and capitalised again."""
    capital = word[0].isupper() and word[1:].islower()
    base = word.lower() if capital else word
    for _ in range(50):
        kind = rng.choice(EDITS)
        typo = edit(base, kind, rng, letters)
        if capital:
            typo = typo[:1].upper() + typo[1:]
        if typo.lower() != word.lower() and typo.lower() not in lowered and len(typo) >= 2:
            return typo, kind
    return None


def make(name, count, texts):
    words = bundled_words(name)
    lowered = {w.lower() for w in words}
    counts = candidates(texts, name, words)
    rng = random.Random("%d %s" % (SEED, name))
    rows = []
    for word in weighted_sample(counts, count, rng):
        made = slip(word, rng, alphabet(name), lowered)
        if made:
            rows.append((word, made[0], made[1], counts[word]))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("name")
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=500)
    parser.add_argument("--prose", nargs="+")
    args = parser.parse_args()
    if args.prose:
        source, texts = "text files given (%d)" % len(args.prose), []
        for path in args.prose:
            with open(path, encoding="utf-8") as f:
                texts.append(f.read())
    else:
        source, texts = prose_texts(args.name)
    if not texts:
        sys.exit("%s: no held-out prose is installed (corpus.py names its packages)" % args.name)
    rows = make(args.name, args.count, texts)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("# source: %s\n" % source)
        for row in rows:
            f.write("%s\t%s\t%s\t%d\n" % row)
    print("%s: %d words from %s" % (args.name, len(rows), source))


if __name__ == "__main__":
    main()
