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

With `--context` each token is asked with the text before it in its
sentence as well (the host's --before), one host a token, as a reader
pointing at a word in a page has it: the phrase it stands in may begin
there, and it tells a verb from a noun.

`pairs` asks two dictionaries (now, and `--before`) the same tokens and
shows both answers side by side, which one is which decided at random
row by row, so that the reader marks both without knowing; the key goes
in PAIRS.key.tsv beside it, and `pair-shares` counts each side's marks
through it.
"""

import argparse
import collections
import concurrent.futures
import csv
import json
import os
import random
import re
import subprocess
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


# Hosts asked at once when each token is asked with its own context.
CONTEXT_WORKERS = 12


def ask_in_context(vokadic, folders, items):
    """The host's reply for each item, asked with the text before the token
    (--before) as well as the rest of its sentence, in the items' order."""
    command = [vokadic, "--json"]
    for folder in folders:
        command += ["--dict", folder]

    def one(item):
        _, source, sentence = item
        before = coverage_report.text_before(sentence, source)
        asked = command + ([f"--before={before}"] if before else []) + ["-"]
        done = subprocess.run(asked, input=(source + "\n").encode(), capture_output=True, check=False)
        if done.returncode not in (0, 1):
            raise RuntimeError(done.stderr.decode(errors="replace").strip())
        return json.loads(done.stdout.decode().splitlines()[0])

    with concurrent.futures.ThreadPoolExecutor(CONTEXT_WORKERS) as pool:
        return list(pool.map(one, items))


def replies_of(vokadic, folders, items, context):
    """One reply an item, in order: asked with the text before each token
    when `context`, else in one batch of the tokens and what follows."""
    if context:
        return ask_in_context(vokadic, folders, items)
    by_source = coverage_report.ask(vokadic, folders, [source for _, source, _ in items])
    return [by_source[source] for _, source, _ in items]


def draw(args, phrases_only):
    items = word_tokens(args.texts)
    replies = replies_of(args.vokadic, args.dict, items, args.context)
    numbered = list(range(len(items)))
    if phrases_only:
        numbered = [i for i in numbered if replies[i].get("label") == "词组"]
    chosen = random.Random(args.seed).sample(numbered, min(args.size, len(numbered)))
    with open(args.output, "w", encoding="utf-8", newline="") as out:
        table = csv.writer(out, delimiter="\t", lineterminator="\n")
        table.writerow(COLUMNS)
        for n, index in enumerate(chosen, 1):
            token, source, sentence = items[index]
            reply = replies[index]
            lines = reply.get("text", "").split("\n")[:SHOWN_LINES] if reply.get("found") else []
            table.writerow((n, token, sentence, source, reply.get("label", ""),
                            reply.get("headword", ""), " | ".join(lines), "", ""))
    print(f"{len(chosen)} of {len(numbered)} tokens -> {args.output}")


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
    pick = random.Random(args.seed)
    numbered = pick.sample(range(len(items)), min(args.size, len(items)))
    chosen = [items[i] for i in numbered]
    # Only the tokens drawn are asked: with context, each is a host of its own.
    now = dict(enumerate(replies_of(args.vokadic, args.dict, chosen, args.context)))
    before = dict(enumerate(replies_of(args.before_vokadic, args.before_dict, chosen, False)))
    with open(args.output, "w", encoding="utf-8", newline="") as out, \
            open(key_path(args.output), "w", encoding="utf-8", newline="") as key:
        table = csv.writer(out, delimiter="\t", lineterminator="\n")
        keys = csv.writer(key, delimiter="\t", lineterminator="\n")
        table.writerow(PAIR_COLUMNS)
        keys.writerow(KEY_COLUMNS)
        for n, (token, source, sentence) in enumerate(chosen, 1):
            first = pick.choice(SIDES)
            answers = (now, before) if first == SIDES[0] else (before, now)
            table.writerow((n, token, sentence, source, shown(answers[0][n - 1]),
                            shown(answers[1][n - 1]), "", "", ""))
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
        part.add_argument("--context", action="store_true",
                          help="ask each token with the text before it too (--before)")
        part.add_argument("-o", "--output", required=True)
        part.add_argument("texts", nargs="+")
    part = sub.add_parser("pairs")
    part.add_argument("--vokadic", required=True)
    part.add_argument("--dict", required=True, action="append")
    part.add_argument("--before-vokadic", required=True)
    part.add_argument("--before-dict", required=True, action="append")
    part.add_argument("--size", type=int, default=DEFAULT_SIZE)
    part.add_argument("--seed", type=int, default=DEFAULT_SEED)
    part.add_argument("--context", action="store_true",
                      help="ask the first dictionary's host each token with the text before it too")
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
