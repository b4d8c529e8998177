#!/usr/bin/env python3
"""Measures suggestions for typing errors: codespell's pairs, split in two
halves by a hash of the misspelling, one to tune the typing weights on and
one to measure on.

slips.py ORTH [--half learn|measure] [--every N] [--checkers NAME,...] [--misses N]
Prints top-1 / top-5 of each checker on the half (default: measure), or on
every N-th pair of it (a quicker run while tuning). A pair
is a misspelling with one correction, both single tokens, the correction in
wamerican-insane and the misspelling not; its half is that of CRC-32 of the
misspelling in lower case: even learns, odd measures. The checkers are asked
through their pipe protocol (-a), one token a line, like evaluate.py's.
--misses N prints N pairs of the half that Orth (typing) ranks wrong.
Needs codespell, hunspell, hunspell-en-us, aspell, aspell-en and
wamerican-insane.
"""
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import evaluate  # noqa: E402

HALVES = ["learn", "measure"]


def half_of(misspelling):
    return HALVES[zlib.crc32(misspelling.lower().encode("utf-8")) % 2]


def pairs(reference, half):
    """(correction, misspelling) of every usable codespell pair of a half."""
    return [(fix, wrong) for fix, wrong in evaluate.typing_pairs(reference)
            if half_of(wrong) == half]


def checkers(orth):
    return {
        "Orth (typing)": [orth, "pipe", "--source", "typing"],
        "Orth (engine order)": [orth, "pipe", "--engine-order"],
        "Hunspell": ["hunspell", "-a", "-i", "utf-8", "-d", "en_US"],
        "Aspell": ["aspell", "-a", "--lang=en_US", "--encoding=utf-8"],
    }


def misses(command, typing, most):
    pipe = evaluate.Pipe(command)
    shown = 0
    for original, read in typing:
        suggestions = pipe.ask(read)[1][:5]
        if not suggestions or suggestions[0].lower() != original.lower():
            print("%s -> %s: %s" % (read, original, ", ".join(suggestions)))
            shown += 1
            if shown >= most:
                break
    pipe.close()


def main():
    args = sys.argv[1:]
    orth = args[0]
    half = args[args.index("--half") + 1] if "--half" in args else "measure"
    only = args[args.index("--checkers") + 1].split(",") if "--checkers" in args else None
    typing = pairs(evaluate.reference_words(), half)
    if "--every" in args:
        typing = typing[::int(args[args.index("--every") + 1])]
    if "--misses" in args:
        misses(checkers(orth)["Orth (typing)"], typing, int(args[args.index("--misses") + 1]))
        return
    print("%s half: %d pairs" % (half, len(typing)))
    for name, command in checkers(orth).items():
        if only and name not in only:
            continue
        r = evaluate.measure_checker(command, [], [], typing)
        print("%-18s top-1 %.1f  top-5 %.1f" % (name, r["top1"], r["top5"]), flush=True)


if __name__ == "__main__":
    main()
