#!/usr/bin/env python3
"""A random sample of a text's word tokens with the dictionary's answers,
for marking by reading; and the shares of a marked sample.

    judge_sample.py draw --vokadic PATH --dict DIR [--dict DIR...] TEXT...
                         [--size N] [--seed S] -o SAMPLE.tsv
    judge_sample.py phrases --vokadic PATH --dict DIR [--dict DIR...] TEXT...
                         [--size N] [--seed S] -o SAMPLE.tsv
    judge_sample.py pairs --vokadic PATH --dict DIR [--dict DIR...]
                         --before-vokadic PATH --before-dict DIR [--before-dict DIR...]
                         TEXT... [--size N] [--seed S] -o PAIRS.tsv
    judge_sample.py shares SAMPLE.tsv
    judge_sample.py pair-shares PAIRS.tsv

Each token is looked up as coverage_report.py does it: with the rest of
its sentence, through the host's batch mode, so that the answer is what a
reader pointing at the word would see. `draw` samples English word
tokens, `phrases` only tokens answered by a phrase; `sent` is what the
host was asked (the token and the rest of its sentence). The table has a `mark`
column for the reader: right (the first lines give the sense the sentence
uses), acceptable (the sense is there, not first, or the gloss is rough),
wrong (what the reader reads first misleads), missed (no answer, or none
in Chinese); `shares` counts them.

`pairs` asks two dictionaries (now, and `--before`) the same tokens and
shows both answers side by side, which one is which decided at random
row by row, so that the reader marks both without knowing; the key goes
in PAIRS.key.tsv beside it, and `pair-shares` counts each side's marks
through it.
"""

import argparse
import collections
import csv
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import coverage_report  # noqa: E402

MARKS = ("right", "acceptable", "wrong", "missed")
SHOWN_LINES = 3
COLUMNS = ("n", "token", "sentence", "sent", "label", "headword", "answer", "mark", "note")
DEFAULT_SIZE = 300
DEFAULT_SEED = 20270103


def word_tokens(texts):
    """(token, source, sentence) for each English word token of the texts."""
    return [i for i in coverage_report.requests(texts) if coverage_report.english_word(i[0])]


def draw(args, phrases_only):
    items = word_tokens(args.texts)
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


PAIR_COLUMNS = ("n", "token", "sentence", "sent", "answer 1", "answer 2",
                "mark 1", "mark 2", "note")
KEY_COLUMNS = ("n", "answer 1 is")
SIDES = ("now", "before")


# The transcription at the head of an entry, which would tell the two
# dictionaries apart by how it is written rather than by what it says.
_PHONETIC = re.compile(r"^\[[^\]]*\] ")


def shown(reply):
    """An answer as the reader reads it, the sense lines alone: its label
    and headword, then its first lines without the transcription; "" for
    none."""
    if not reply.get("found"):
        return ""
    lines = reply.get("text", "").split("\n")[:SHOWN_LINES]
    lines[0] = _PHONETIC.sub("", lines[0])
    return f"{reply.get('label', '')} {reply.get('headword', '')}: " + " | ".join(lines)


def key_path(path):
    return os.path.splitext(path)[0] + ".key.tsv"


def pairs(args):
    items = word_tokens(args.texts)
    sources = [source for _, source, _ in items]
    now = coverage_report.ask(args.vokadic, args.dict, sources)
    before = coverage_report.ask(args.before_vokadic, args.before_dict, sources)
    pick = random.Random(args.seed)
    chosen = pick.sample(items, min(args.size, len(items)))
    with open(args.output, "w", encoding="utf-8", newline="") as out, \
            open(key_path(args.output), "w", encoding="utf-8", newline="") as key:
        table = csv.writer(out, delimiter="\t", lineterminator="\n")
        keys = csv.writer(key, delimiter="\t", lineterminator="\n")
        table.writerow(PAIR_COLUMNS)
        keys.writerow(KEY_COLUMNS)
        for n, (token, source, sentence) in enumerate(chosen, 1):
            first = pick.choice(SIDES)
            answers = (now, before) if first == SIDES[0] else (before, now)
            table.writerow((n, token, sentence, source, shown(answers[0][source]),
                            shown(answers[1][source]), "", "", ""))
            keys.writerow((n, first))
    print(f"{len(chosen)} of {len(items)} tokens -> {args.output}, key {key_path(args.output)}")


def pair_shares(path):
    with open(path, encoding="utf-8", newline="") as source:
        rows = list(csv.DictReader(source, delimiter="\t"))
    with open(key_path(path), encoding="utf-8", newline="") as source:
        first = {row["n"]: row[KEY_COLUMNS[1]] for row in csv.DictReader(source, delimiter="\t")}
    counts = {side: collections.Counter() for side in SIDES}
    for row in rows:
        one = first[row["n"]]
        other = SIDES[1] if one == SIDES[0] else SIDES[0]
        counts[one][row["mark 1"].strip()] += 1
        counts[other][row["mark 2"].strip()] += 1
    for side in SIDES:
        unknown = set(counts[side]) - set(MARKS)
        if unknown:
            raise ValueError(f"{path}: marks other than {', '.join(MARKS)}: {sorted(unknown)}")
    total = len(rows)
    print(f"{'':<11} {SIDES[0]:>13} {SIDES[1]:>13}")
    for mark in MARKS:
        cells = [f"{counts[side][mark]:>4} {100.0 * counts[side][mark] / total:5.1f}%" for side in SIDES]
        print(f"{mark:<11} {cells[0]:>13} {cells[1]:>13}")
    print(f"{'judged':<11} {total:>13}")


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
    part = sub.add_parser("pairs")
    part.add_argument("--vokadic", required=True)
    part.add_argument("--dict", required=True, action="append")
    part.add_argument("--before-vokadic", required=True)
    part.add_argument("--before-dict", required=True, action="append")
    part.add_argument("--size", type=int, default=DEFAULT_SIZE)
    part.add_argument("--seed", type=int, default=DEFAULT_SEED)
    part.add_argument("-o", "--output", required=True)
    part.add_argument("texts", nargs="+")
    for name in ("shares", "pair-shares"):
        sub.add_parser(name).add_argument("sample")
    args = parser.parse_args(argv)
    try:
        if args.command == "shares":
            shares(args.sample)
        elif args.command == "pair-shares":
            pair_shares(args.sample)
        elif args.command == "pairs":
            pairs(args)
        else:
            draw(args, args.command == "phrases")
    except (OSError, ValueError, RuntimeError) as error:
        print(f"judge_sample: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
