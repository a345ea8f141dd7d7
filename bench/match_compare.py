#!/usr/bin/env python3
"""Asks two DICT servers the same MATCH requests, one word and strategy at
a time, alternating, and counts where their headwords agree.

    match_compare.py --ours PORT --theirs PORT --dump dictionary.vokadic [--words 200]

The words are drawn (seeded) from the dump's English words, phrases and
Chinese words. Each strategy gets a query made from the word (below). Two
answers agree when they hold the same headwords, letter case aside; when
ours stopped at its cap (200), when its 200 are all among the other's.
Prints one line per strategy, then examples of each kind of difference.
"""

import argparse
import os
import random
import socket
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "export"))

import vokadic_source  # noqa: E402

CAP = 200
STRATEGIES = ["exact", "prefix", "substring", "suffix", "re", "regexp", "soundex", "lev", "word", "first",
              "last"]
EXAMPLES = 4


def query(strategy, word):
    """The text each strategy is asked with, made from a headword."""
    first = word.split(" ")[0]
    if strategy == "prefix":
        return word[: max(3, len(word) - 2)]
    if strategy == "re":
        return "^" + word[:2] + ".*" + word[-2:] + "$"
    if strategy == "regexp":
        return "^" + word[:3] + "[a-z]*$"
    if strategy in ("word", "first", "last"):
        return word.split(" ")[-1] if strategy == "last" else first
    return word


class Dict:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.file = self.sock.makefile("rb")
        self.file.readline()  # banner

    def line(self):
        return self.file.readline().decode("utf-8", "replace").rstrip("\r\n")

    def match(self, database, strategy, word):
        quoted = '"' + word.replace("\\", "\\\\").replace('"', '\\"') + '"'
        self.sock.sendall(f"MATCH {database} {strategy} {quoted}\r\n".encode("utf-8"))
        status = self.line()
        if not status.startswith("152"):
            return status[:3], []
        words = []
        while True:
            text = self.line()
            if text == ".":
                break
            text = text[1:] if text.startswith("..") else text  # dot-stuffed
            _, _, rest = text.partition(" ")
            words.append(rest.strip().strip('"'))
        self.line()  # 250
        return "152", words


def sample(dump, count, seed):
    words, phrases, chinese = [], [], []
    for section, key, _ in vokadic_source.read(dump):
        (words if section == "words" else phrases if section == "phrases" else chinese).append(key)
    # The engine looks Chinese up as one word only up to five characters.
    chinese = [c for c in chinese if len(c) <= 5]
    rng = random.Random(seed)
    n_phrases, n_chinese = count // 5, count // 10
    return (rng.sample(words, count - n_phrases - n_chinese) + rng.sample(phrases, n_phrases) +
            rng.sample(chinese, n_chinese))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ours", type=int, required=True)
    parser.add_argument("--theirs", type=int, required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--words", type=int, default=200)
    parser.add_argument("--seed", type=int, default=2628)
    parser.add_argument("--strategies", default=",".join(STRATEGIES))
    args = parser.parse_args()
    words = sample(args.dump, args.words, args.seed)
    ours, theirs = Dict(args.ours), Dict(args.theirs)
    print(f"{len(words)} words; strategy: agree / asked, our wall s, their wall s")
    differences = {}
    for strategy in args.strategies.split(","):
        agree, wall = 0, [0.0, 0.0]
        for i, word in enumerate(words):
            q = query(strategy, word)
            # Alternating which server is asked first.
            order = [(0, ours), (1, theirs)] if i % 2 == 0 else [(1, theirs), (0, ours)]
            got = [None, None]
            for which, server in order:
                start = time.perf_counter()
                got[which] = server.match("vokadic", strategy, q)
                wall[which] += time.perf_counter() - start
            (our_status, our_words), (their_status, their_words) = got
            a = {w.casefold() for w in our_words}
            b = {w.casefold() for w in their_words}
            same = a == b or (len(our_words) == CAP and a <= b)
            if same:
                agree += 1
            else:
                differences.setdefault(strategy, []).append(
                    (q, our_status, sorted(a - b)[:EXAMPLES], len(a - b), sorted(b - a)[:EXAMPLES], len(b - a)))
        print(f"  {strategy:9} {agree:3} / {len(words)}   {wall[0]:6.2f} {wall[1]:6.2f}")
    for strategy, rows in differences.items():
        more_ours = sum(1 for r in rows if r[3] and not r[5])
        more_theirs = sum(1 for r in rows if r[5] and not r[3])
        print(f"\n{strategy}: {len(rows)} differ: {more_ours} where ours holds more, {more_theirs} where "
              f"theirs does, {len(rows) - more_ours - more_theirs} both")
        for q, status, only_ours, n_ours, only_theirs, n_theirs in rows[:6]:
            print(f"  {q!r} [{status}]: only ours {n_ours} {only_ours}; only theirs {n_theirs} {only_theirs}")


if __name__ == "__main__":
    main()
