#!/usr/bin/env python3
"""Peak resident size, CPU and wall time of one batch, vokadic against sdcv.

The tools take turns run by run; each run is one process over the whole
list (vokadic: `--dict DIR --whole -` on standard input; sdcv in its faster
form, every lookup an argument with -n). With --cpu both are pinned to that
one CPU (taskset), so that vokadic's ranking threads buy no wall time.
Peak RSS from GNU time's %M: Linux keeps a process's high-water mark
across exec, so a child forked from this Python would report Python's;
`time` is small. CPU (user + system, the tool's and the tiny `time`'s)
from wait4 on `time`, to the microsecond.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time


def run(argv, stdin_path, env):
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as out, \
            tempfile.NamedTemporaryFile("r") as peak:
        started = time.perf_counter()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name] + argv,
                                 stdin=stdin, stdout=out, stderr=out, env=env)
        _, _, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - started
        kib = int(peak.read().split()[-1])
    return kib, usage.ru_utime + usage.ru_stime, wall


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vokadic", action="append", required=True,
                        help="NAME=PROGRAM, once for each build compared")
    parser.add_argument("--dict", required=True)
    parser.add_argument("--stardict", required=True, help="folder of export_stardict.py's export")
    parser.add_argument("--list", required=True, help="one lookup a line")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", help="pin every run to this CPU")
    a = parser.parse_args()

    pin = ["taskset", "-c", a.cpu] if a.cpu else []
    with open(a.list, encoding="utf-8") as f:
        words = [w for w in f.read().split("\n") if w]
    env = dict(os.environ)
    tools = []
    # Each build its own cache folder for the headword index (builds of
    # another index version would write over each other's file), filled
    # in the warm-up round.
    caches = tempfile.TemporaryDirectory()
    for named in a.vokadic:
        name, program = named.split("=", 1)
        cache = {"XDG_CACHE_HOME": os.path.join(caches.name, name)}
        tools.append((name, pin + [program, "--dict", a.dict, "--whole", "-"], a.list, cache))
    sdcv = pin + ["sdcv", "-n", "-e", "-x", "-2", a.stardict, "-u", "vokadic", "-0", "-1"] + words
    tools.append(("sdcv", sdcv, os.devnull, {}))
    # What starting a process through this harness and `time` costs, to
    # read the others' figures against.
    tools.append(("/bin/true", pin + ["/bin/true"], os.devnull, {}))

    for _, argv, stdin, own in tools:  # warm-up: page cache, vokadic's index cache file
        run(argv, stdin, dict(env, **own))
    results = {name: [] for name, _, _, _ in tools}
    for _ in range(a.rounds):
        for name, argv, stdin, own in tools:
            results[name].append(run(argv, stdin, dict(env, **own)))
    print(f"{len(words)} lookups from {a.list}, {a.rounds} rounds"
          + (f", pinned to CPU {a.cpu}" if a.cpu else ""))
    print(f"{'tool':<12} {'peak RSS MiB':>13} {'CPU ms':>8} {'wall ms':>8}   (medians)")
    for name, rows in results.items():
        rss = statistics.median(r[0] for r in rows) / 1024
        cpu = statistics.median(r[1] for r in rows) * 1000
        wall = statistics.median(r[2] for r in rows) * 1000
        print(f"{name:<12} {rss:13.1f} {cpu:8.1f} {wall:8.1f}")


if __name__ == "__main__":
    main()
