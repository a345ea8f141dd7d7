#!/usr/bin/env python3
"""Whole-process lookups side by side: vokadic, sdcv and dict, in one run.

    compare_tools.py --vokadic BIN --beside BIN --dict DIR --stardict DIR
                     --sdcv-home DIR --dictd-port N --tokens FILE
                     --headwords FILE --fresh-word WORD [--rounds N]
                     [--cache-home DIR]
                     [--fresh-rounds N] -o OUT.json

Every case (a list of lookups, one a line) is given to every tool once per
round; the tools take turns run by run (A B C ... then C B A ...), so that
each round meets every tool under the same load, and each round yields a
ratio of vokadic's time to each peer's. The report gives the median time
of each tool and the median of the per-round ratios with their spread,
and beside the wall time the processor time (user + system) the process
used, as vokadic may rank the suggestions of a batch on worker threads.
dict's processor time is the client's alone: the work of dictd, a
separate server, is not in it.

The cases: the running-text tokens with their misses; the tokens vokadic
answers and those it does not (split once, by vokadic's own answers); the
headword list; one lookup in a fresh process. Output goes to /dev/null for
all tools; how many lookups each answered is counted once, apart.
"""

import argparse
import json
import os
import re
import resource
import statistics
import subprocess
import sys
import time


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


class Tool:
    """One way of running a tool: argv for a list of words, and its stdin."""

    def __init__(self, name, peer, argv, stdin, env=None, how=""):
        self.name, self.peer, self.how = name, peer, how
        self._argv, self._stdin, self._env = argv, stdin, env

    def command(self, words):
        stdin = ("\n".join(words) + "\n").encode() if self._stdin else None
        return self._argv(words), stdin

    def run(self, words, out=subprocess.DEVNULL):
        """Wall time, processor time (user + system, of the one child) and exit status."""
        argv, stdin = self.command(words)
        env = dict(os.environ, **(self._env or {}))
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        started = time.perf_counter()
        done = subprocess.run(argv, input=stdin, stdout=out, stderr=subprocess.DEVNULL, env=env)
        elapsed = time.perf_counter() - started
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        return elapsed, cpu, done.returncode

    def output(self, words):
        argv, stdin = self.command(words)
        env = dict(os.environ, **(self._env or {}))
        done = subprocess.run(argv, input=stdin, capture_output=True, env=env)
        return done.stdout.decode("utf-8", "replace")


def make_tools(a):
    sdcv = ["sdcv", "-e", "-x", "-2", a.stardict, "-u", "vokadic", "-0", "-1"]
    home = {"HOME": a.sdcv_home}
    dict_ = ["dict", "-h", "127.0.0.1", "-p", str(a.dictd_port), "-d", "vokadic", "-C",
             "--pipesize", str(a.pipesize)]
    # vokadic keeps the headword index it builds on a first miss in a cache
    # file (docs/cli.md); a private folder, filled in the warm-up round.
    cache = {"XDG_CACHE_HOME": a.cache_home} if a.cache_home else None
    cached = ("; the headword index mapped from its cache file, written in the warm-up round "
              "(the first process after a dictionary change builds it from the tables: "
              "`BM_LoadHeadwordIndex`)") if a.cache_home else ""
    return [
        Tool("vokadic (library beside its data)", "vokadic",
             lambda w: [a.beside, "--whole"], True, cache,
             how="`vokadic --whole` with the library installed beside the twelve data files, "
                 "lookups on standard input, one a line" + cached),
        Tool("vokadic --dict", "vokadic",
             lambda w: [a.vokadic, "--dict", a.dict, "--whole"], True, cache,
             how="`vokadic --dict DIR --whole`, lookups on standard input (the library "
                 "is linked into a private folder beside links to the data)" + cached),
        Tool("sdcv (words as arguments)", "sdcv",
             lambda w: sdcv[:1] + ["-n"] + sdcv[1:] + list(w), False, home,
             how="`sdcv -n -e -x -2 DIR -u vokadic -0 -1 WORD...`: every lookup an argument "
                 "of one process"),
        Tool("sdcv (standard input)", "sdcv",
             lambda w: list(sdcv), True, home,
             how="`sdcv -e -x -2 DIR -u vokadic -0 -1` with the lookups on standard input "
                 "(-n would make it ignore standard input)"),
        Tool("dict + dictd", "dict",
             lambda w: dict_ + list(w), False,
             how=f"`dict -h 127.0.0.1 -p PORT -d vokadic -C --pipesize {a.pipesize} WORD...`: "
                 "every lookup an argument, all sent at once over one connection to a "
                 "private dictd"),
    ]


def answered(tool, words):
    """How many of `words` the tool answered, from its output."""
    if tool.peer == "vokadic":
        return sum(found_flags(tool, words))
    text = tool.output(words)
    if tool.peer == "sdcv":
        return len(re.findall(r"^Found \d+ items", text, re.M))
    return len(re.findall(r"^\d+ definitions? found", text, re.M))


def found_flags(tool, words):
    """Per word, whether vokadic answered it (from its JSON lines)."""
    argv, stdin = tool.command(words)
    env = dict(os.environ, **(tool._env or {}))
    done = subprocess.run(argv + ["--json"], input=stdin, capture_output=True, env=env)
    flags = [json.loads(line).get("found", False) for line in done.stdout.decode().splitlines()
             if line.strip()]
    if len(flags) != len(words):
        sys.exit(f"compare_tools: vokadic gave {len(flags)} answers for {len(words)} lookups")
    return flags


def vokadic_split(tool, words):
    """The words vokadic answers and those it does not, in their order."""
    flags = found_flags(tool, words)
    hits = [w for w, f in zip(words, flags) if f]
    misses = [w for w, f in zip(words, flags) if not f]
    return hits, misses


def measure(tools, words, rounds, warmup=1):
    """Per tool: the wall and processor times of `rounds` rounds, tools taking turns."""
    for _ in range(warmup):
        for tool in tools:
            tool.run(words)
    times = {t.name: [] for t in tools}
    cpu = {t.name: [] for t in tools}
    for r in range(rounds):
        order = tools if r % 2 == 0 else list(reversed(tools))
        for tool in order:
            elapsed, used, _ = tool.run(words)
            times[tool.name].append(elapsed)
            cpu[tool.name].append(used)
    return times, cpu


def summarise(tools, times, cpu):
    out = {"tools": {}, "ratios": {}}
    for t in tools:
        out["tools"][t.name] = {
            "median_s": statistics.median(times[t.name]),
            "min_s": min(times[t.name]),
            "max_s": max(times[t.name]),
            "cpu_median_s": statistics.median(cpu[t.name]),
        }
    # Best form of each peer: its faster invocation by median.
    best = {}
    for t in tools:
        if t.peer == "vokadic":
            continue
        if t.peer not in best or out["tools"][t.name]["median_s"] < out["tools"][best[t.peer]]["median_s"]:
            best[t.peer] = t.name
    out["best"] = best
    for mine in (t for t in tools if t.peer == "vokadic"):
        for peer in (t for t in tools if t.peer != "vokadic"):
            per_round = sorted(m / p for m, p in zip(times[mine.name], times[peer.name]))
            q = statistics.quantiles(per_round, n=4) if len(per_round) >= 4 else per_round
            out["ratios"][f"{mine.name} / {peer.name}"] = {
                "median": statistics.median(per_round),
                "q1": q[0], "q3": q[-1],
                "min": per_round[0], "max": per_round[-1],
            }
    return out


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--vokadic", required=True)
    p.add_argument("--beside", required=True)
    p.add_argument("--dict", required=True)
    p.add_argument("--stardict", required=True)
    p.add_argument("--sdcv-home", required=True)
    p.add_argument("--dictd-port", type=int, required=True)
    p.add_argument("--pipesize", type=int, default=1000000)
    p.add_argument("--cache-home", default="",
                   help="XDG_CACHE_HOME for vokadic (its headword cache); unset: inherited")
    p.add_argument("--tokens", required=True)
    p.add_argument("--headwords", required=True)
    p.add_argument("--fresh-word", required=True)
    p.add_argument("--rounds", type=int, default=10)
    p.add_argument("--fresh-rounds", type=int, default=30)
    p.add_argument("-o", "--out", required=True)
    a = p.parse_args()

    tools = make_tools(a)
    tokens = read_lines(a.tokens)
    hits, misses = vokadic_split(tools[0], tokens)
    cases = [
        ("tokens", "running-text tokens, misses included", tokens, a.rounds),
        ("hits", "the tokens vokadic answers", hits, a.rounds),
        ("misses", "the tokens vokadic does not answer", misses, a.rounds),
        ("headwords", "the headword list (keys the dictionary holds)", read_lines(a.headwords),
         a.rounds),
        ("fresh", f"one lookup ({a.fresh_word}) in a fresh process", [a.fresh_word],
         a.fresh_rounds),
    ]
    result = {"rounds": a.rounds, "fresh_rounds": a.fresh_rounds,
              "how": {t.name: t.how for t in tools}, "cases": []}
    for key, title, words, rounds in cases:
        counts = {t.name: answered(t, words) for t in tools}
        times, cpu = measure(tools, words, rounds)
        entry = {"key": key, "title": title, "lookups": len(words), "rounds": rounds,
                 "answered": counts, **summarise(tools, times, cpu)}
        result["cases"].append(entry)
        best = ", ".join(f"{n} {entry['tools'][n]['median_s'] * 1000:.1f} ms "
                         f"(CPU {entry['tools'][n]['cpu_median_s'] * 1000:.1f} ms)"
                         for n in entry["tools"])
        print(f"  {key} ({len(words)} lookups, {rounds} rounds): {best}")
    with open(a.out, "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1, ensure_ascii=False)


if __name__ == "__main__":
    main()
