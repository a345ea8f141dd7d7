#!/usr/bin/env python3
"""A random sample of a text's word tokens with the dictionary's answers,
for marking by reading; and the shares of a marked sample.

    judge_sample.py draw --vokadic PATH --dict DIR [--dict DIR...] TEXT...
                         [--size N] [--seed S] -o SAMPLE.tsv
    judge_sample.py phrases --vokadic PATH --dict DIR [--dict DIR...] TEXT...
                         [--size N] [--seed S] -o SAMPLE.tsv
    judge_sample.py shares SAMPLE.tsv

Each token is looked up as coverage_report.py does it: with the rest of
its sentence, through the host's batch mode, so that the answer is what a
reader pointing at the word would see. `draw` samples English word
tokens, `phrases` only tokens answered by a phrase; `sent` is what the
host was asked (the token and the rest of its sentence). The table has a `mark`
column for the reader: right (the first lines give the sense the sentence
uses), acceptable (the sense is there, not first, or the gloss is rough),
wrong (what the reader reads first misleads), missed (no answer, or none
in Chinese); `shares` counts them.
"""

import argparse
import collections
import csv
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import coverage_report  # noqa: E402

MARKS = ("right", "acceptable", "wrong", "missed")
SHOWN_LINES = 3
COLUMNS = ("n", "token", "sentence", "sent", "label", "headword", "answer", "mark", "note")
DEFAULT_SIZE = 300
DEFAULT_SEED = 20270103


def draw(args, phrases_only):
    items = [i for i in coverage_report.requests(args.texts)
             if coverage_report.english_word(i[0])]
    replies = coverage_report.ask(args.vokadic, args.dict, [source for _, source, _ in items])
    if phrases_only:
        items = [i for i in items if replies[i[1]].get("label") == "词组"]
    chosen = random.Random(args.seed).sample(items, min(args.size, len(items)))
    with open(args.output, "w", encoding="utf-8", newline="") as out:
        table = csv.writer(out, delimiter="\t", lineterminator="\n")
        table.writerow(COLUMNS)
        for n, (token, source, sentence) in enumerate(chosen, 1):
            reply = replies[source]
            lines = reply.get("text", "").split("\n")[:SHOWN_LINES] if reply.get("found") else []
            table.writerow((n, token, sentence, source, reply.get("label", ""),
                            reply.get("headword", ""), " | ".join(lines), "", ""))
    print(f"{len(chosen)} of {len(items)} tokens -> {args.output}")


def shares(path):
    with open(path, encoding="utf-8", newline="") as source:
        rows = list(csv.DictReader(source, delimiter="\t"))
    counts = collections.Counter(row["mark"].strip() for row in rows)
    unknown = set(counts) - set(MARKS)
    if unknown:
        raise ValueError(f"{path}: marks other than {', '.join(MARKS)}: {sorted(unknown)}")
    total = len(rows)
    for mark in MARKS:
        print(f"{mark:<11} {counts[mark]:>4}  {100.0 * counts[mark] / total:5.1f}%")
    print(f"{'judged':<11} {total:>4}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("draw", "phrases"):
        part = sub.add_parser(name)
        part.add_argument("--vokadic", required=True)
        part.add_argument("--dict", required=True, action="append")
        part.add_argument("--size", type=int, default=DEFAULT_SIZE)
        part.add_argument("--seed", type=int, default=DEFAULT_SEED)
        part.add_argument("-o", "--output", required=True)
        part.add_argument("texts", nargs="+")
    part = sub.add_parser("shares")
    part.add_argument("sample")
    args = parser.parse_args(argv)
    try:
        if args.command == "shares":
            shares(args.sample)
        else:
            draw(args, args.command == "phrases")
    except (OSError, ValueError, RuntimeError) as error:
        print(f"judge_sample: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
