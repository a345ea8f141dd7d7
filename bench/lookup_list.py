#!/usr/bin/env python3
"""The list of lookups every tool answers in the comparison runs.

    lookup_list.py dump.vokadic OUT.txt [--count N] [--seed S]

Draws N keys of the dictionary (vokadic-dump's source of it), the same for
all tools: English headwords, phrases and Chinese words in fixed shares,
each a key the dictionary holds exactly, so that every tool can answer all
of them without its own word-form rules. English keys are kept to letters
and single spaces, since a translate request cleans a query to letters
(a key such as "o'clock" or "22-karat gold" is reached by browsing and by
phrase detection in a sentence, not as typed); Chinese words to one to four
characters, the longest the engine matches at the start of a text.
"""

import argparse
import os
import random
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                "tools", "export"))

import vokadic_source  # noqa: E402

SHARES = (("words", 0.6), ("phrases", 0.2), ("chinese", 0.2))
MAX_CHINESE_CHARACTERS = 4
_ENGLISH = re.compile(r"^[A-Za-z]+(?: [A-Za-z]+)*$")


def draw(entries, count, seed):
    keys = {name: [] for name, _ in SHARES}
    for section, key, _ in entries:
        if section == "chinese" and len(key) > MAX_CHINESE_CHARACTERS:
            continue
        if section != "chinese" and not _ENGLISH.match(key):
            continue
        keys[section].append(key)
    generator = random.Random(seed)
    chosen = []
    for name, share in SHARES:
        wanted = round(count * share) if name != SHARES[-1][0] else count - len(chosen)
        pool = keys[name]
        chosen.extend(generator.sample(pool, min(wanted, len(pool))))
    generator.shuffle(chosen)
    return chosen


def main(argv=None):
    parser = argparse.ArgumentParser(description="Writes the comparison's lookup list.")
    parser.add_argument("source")
    parser.add_argument("output")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=6)
    args = parser.parse_args(argv)
    chosen = draw(vokadic_source.read(args.source), args.count, args.seed)
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        out.write("".join(key + "\n" for key in chosen))
    print(f"lookup_list: {len(chosen)} lookups -> {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
