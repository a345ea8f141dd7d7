#!/usr/bin/env python3
"""Word tokens of real English text, in running order, one a line.

    running_text.py OUT.txt [--count N] TEXT...

The texts are read in the order given and taken as they stand: running
prose with its repetitions, capitals, inflected forms and words no
dictionary holds (scripts/benchmarks.sh gives it the chapters of the Vim
user manual). A token is a run of ASCII letters with the apostrophes
inside it (doesn't, it's); the first N are kept.
"""

import argparse
import re
import sys

TOKEN = re.compile(r"[A-Za-z]+(?:'[A-Za-z]+)*")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("texts", nargs="+")
    p.add_argument("--count", type=int, default=10000)
    a = p.parse_args()
    tokens = []
    for path in a.texts:
        with open(path, encoding="utf-8", errors="replace") as f:
            tokens.extend(TOKEN.findall(f.read()))
        if len(tokens) >= a.count:
            break
    if len(tokens) < a.count:
        sys.exit(f"running_text: only {len(tokens)} tokens in {', '.join(a.texts)}")
    with open(a.out, "w", encoding="utf-8") as f:
        f.write("\n".join(tokens[:a.count]) + "\n")
    print(f"running_text: {a.count} tokens from {', '.join(a.texts)} -> {a.out}")


if __name__ == "__main__":
    main()
