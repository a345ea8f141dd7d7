#!/usr/bin/env python3
"""One lookup in a fresh process: vokadic against sdcv and /bin/true.

Every round starts each program once, in turn, by posix_spawn from this
process, and waits for it with wait4: wall time from the spawn to the
reaped exit, CPU (user + system) from the child's rusage. The programs'
output goes to /dev/null. /bin/true, spawned the same way, is the floor:
what exec and exit cost through this harness. With --cpu the harness and
so every child is pinned to that one CPU.

  fresh_lookup.py --vokadic NAME=PROGRAM [...] --dict DIR --stardict DIR
                  [--word software] [--rounds 300] [--cpu 13]
"""
import argparse
import os
import statistics
import tempfile
import time


def spawn(argv, env):
    devnull = os.open(os.devnull, os.O_RDWR)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, devnull, 0), (os.POSIX_SPAWN_DUP2, devnull, 1),
                   (os.POSIX_SPAWN_DUP2, devnull, 2)]
        started = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - started
    finally:
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{argv[0]} failed: status {status}")
    return wall, usage.ru_utime + usage.ru_stime


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return q[0], q[2]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--vokadic", action="append", required=True,
                        help="NAME=PROGRAM, once for each build compared")
    parser.add_argument("--dict", required=True)
    parser.add_argument("--stardict", required=True, help="folder of export_stardict.py's export")
    parser.add_argument("--word", default="software")
    parser.add_argument("--rounds", type=int, default=300)
    parser.add_argument("--cpu", type=int, help="pin the harness and every child to this CPU")
    a = parser.parse_args()
    if a.cpu is not None:
        os.sched_setaffinity(0, {a.cpu})

    # sdcv keeps settings under HOME; an empty one keeps other dictionaries
    # out. Each vokadic build gets its own cache folder.
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ, HOME=home.name, XDG_CACHE_HOME=os.path.join(home.name, "cache"))
    sdcv = "/usr/bin/sdcv"
    tools = [(name, [program, "--dict", a.dict, a.word])
             for name, program in (v.split("=", 1) for v in a.vokadic)]
    tools.append(("sdcv", [sdcv, "-n", "-e", "-x", "-2", a.stardict, "-u", "vokadic", a.word]))
    tools.append(("/bin/true", ["/bin/true"]))

    for _, argv in tools:  # warm-up: the page cache
        for _ in range(5):
            spawn(argv, env)
    runs = {name: [] for name, _ in tools}
    for _ in range(a.rounds):
        for name, argv in tools:
            runs[name].append(spawn(argv, env))

    floor = statistics.median(w for w, _ in runs["/bin/true"])
    sdcv_wall = statistics.median(w for w, _ in runs["sdcv"])
    print(f"one lookup ({a.word}) in a fresh process, {a.rounds} rounds, programs taking turns"
          + (f", pinned to CPU {a.cpu}" if a.cpu is not None else ", not pinned")
          + f"; load average {os.getloadavg()[0]:.1f}")
    print(f"{'program':<12} {'wall ms':>8} {'quartiles':>13} {'CPU ms':>7}"
          f" {'sdcv/this':>9} {'this/true':>9}")
    for name, rows in runs.items():
        wall = statistics.median(w for w, _ in rows)
        low, high = quartiles([w for w, _ in rows])
        cpu = statistics.median(c for _, c in rows)
        print(f"{name:<12} {wall * 1e3:8.3f} {low * 1e3:6.3f}-{high * 1e3:6.3f} {cpu * 1e3:7.3f}"
              f" {sdcv_wall / wall:9.2f} {wall / floor:9.2f}")


if __name__ == "__main__":
    main()
