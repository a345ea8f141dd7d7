#!/usr/bin/env python3
"""What an engine costs: a host's start, and a server's memory and descriptors.

    measure_engines.py start --variant NAME=ARGV... [--runs N]
    measure_engines.py server --server NAME=PROGRAM... --dict DIR [--engines 1,8]

start: runs each variant's command line (split on spaces) N times as a
fresh process, the variants taking turns within each round and the order
rotated from round to round, and reports the wall time and the CPU time
(user + system, from the child's rusage) of a run: median, mean, and each
variant against the first.

server: starts each server program with --engines K (and as many network
threads, so that each thread holds one engine, or --threads N), asks every
engine for lookups and pages of the word list over connections of their
own, then reads the process's memory from /proc/PID/smaps_rollup and its
open descriptors (all, and those of the data files). Anonymous is the
memory the engines allocate (tables, word lists) with the threads' stacks;
Private_Clean holds file pages mapped by this process alone, which for
engines that share one dictionary's files depends on how many map a page
(a page mapped twice counts as shared), and for copies of the library is
their code. Servers listen on 127.0.0.1 only, on ports the system gives.
"""

import argparse
import os
import re
import socket
import statistics
import subprocess
import sys
import time

LISTENING = re.compile(r"^(DICT|HTTP) on 127\.0\.0\.1:(\d+)$")
# Requests per engine: enough connections that every network thread (each
# holding its own engine) takes some.
CONNECTIONS_PER_ENGINE = 8
WARM_WORDS = ("software", "take", "apple", "water", "government", "light")
# Every page is of the same word, so that every engine's word list, filled
# with the headwords that share its first letter, is as long.
PAGE_WORD = "software"
START_TIMEOUT_SECONDS = 60
REPLY_TIMEOUT_SECONDS = 10


def run_once(argv):
    """Wall and CPU seconds of one run of `argv`, its output discarded."""
    started = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - started
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        raise SystemExit(f"{' '.join(argv)}: exit status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


def measure_start(variants, runs):
    walls = {name: [] for name, _ in variants}
    cpus = {name: [] for name, _ in variants}
    for name, argv in variants:  # one warm-up each: caches, page cache
        run_once(argv)
    for round_number in range(runs):
        shift = round_number % len(variants)
        for name, argv in variants[shift:] + variants[:shift]:
            wall, cpu = run_once(argv)
            walls[name].append(wall)
            cpus[name].append(cpu)
    first = variants[0][0]
    print(f"{runs} runs each, taking turns; milliseconds per run")
    print(f"{'variant':<28} {'wall median':>11} {'wall mean':>10} {'CPU median':>11} "
          f"{'CPU mean':>9} {'wall vs ' + first:>16}")
    for name, _ in variants:
        wall_median = statistics.median(walls[name]) * 1e3
        ratio = statistics.median(walls[first]) / statistics.median(walls[name])
        print(f"{name:<28} {wall_median:>11.2f} {statistics.mean(walls[name]) * 1e3:>10.2f} "
              f"{statistics.median(cpus[name]) * 1e3:>11.2f} {statistics.mean(cpus[name]) * 1e3:>9.2f} "
              f"{ratio:>15.2f}x")


def http_get(port, target):
    with socket.create_connection(("127.0.0.1", port), timeout=REPLY_TIMEOUT_SECONDS) as s:
        # The server answers only a Host naming where it listens.
        s.sendall(f"GET {target} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nConnection: close\r\n\r\n"
                  .encode())
        reply = b""
        while chunk := s.recv(65536):
            reply += chunk
    if not reply.startswith(b"HTTP/1.1 200"):
        raise SystemExit(f"GET {target}: {reply[:80]!r}")


def memory_kib(pid):
    """The fields of /proc/PID/smaps_rollup, in KiB."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
                fields[parts[0][:-1]] = int(parts[1])
    return fields


def descriptors(pid):
    total = data = 0
    for name in os.listdir(f"/proc/{pid}/fd"):
        total += 1
        try:
            if os.path.basename(os.readlink(f"/proc/{pid}/fd/{name}")).startswith("VOKADIC"):
                data += 1
        except OSError:
            pass
    return total, data


def measure_server(program, dictionary, engines, threads, environment):
    argv = [program, "--dict", dictionary, "--dict-listen", "off", "--http-listen", "127.0.0.1:0",
            "--engines", str(engines), "--threads", str(threads or engines)]
    child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             env=environment)
    try:
        port = None
        deadline = time.monotonic() + START_TIMEOUT_SECONDS
        while port is None and time.monotonic() < deadline:
            line = child.stdout.readline()
            if not line:
                raise SystemExit(f"{program} ended before listening")
            found = LISTENING.match(line.strip())
            if found and found.group(1) == "HTTP":
                port = int(found.group(2))
        for i in range(max(engines, threads or 0) * CONNECTIONS_PER_ENGINE):
            word = WARM_WORDS[i % len(WARM_WORDS)]
            http_get(port, f"/api/lookup?q={word}")
            http_get(port, f"/api/list?word={PAGE_WORD}&half=5")
        return memory_kib(child.pid), descriptors(child.pid)
    finally:
        child.terminate()
        child.wait(timeout=REPLY_TIMEOUT_SECONDS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="what", required=True)
    start = sub.add_parser("start")
    start.add_argument("--variant", action="append", required=True, help="NAME=ARGV")
    start.add_argument("--runs", type=int, default=200)
    server = sub.add_parser("server")
    server.add_argument("--server", action="append", required=True, help="NAME=PROGRAM")
    server.add_argument("--dict", required=True)
    server.add_argument("--engines", default="1,8")
    server.add_argument("--tmpdir", default=None, help="TMPDIR for the servers")
    server.add_argument("--threads", type=int, default=0,
                        help="network threads (default: as many as engines)")
    server.add_argument("--repeat", type=int, default=5)
    a = parser.parse_args()
    if a.what == "start":
        variants = [(v.split("=", 1)[0], v.split("=", 1)[1].split()) for v in a.variant]
        measure_start(variants, a.runs)
        return
    environment = dict(os.environ)
    if a.tmpdir:
        environment["TMPDIR"] = a.tmpdir
    counts = [int(n) for n in a.engines.split(",")]
    print("MiB after every engine answered lookups and pages: Anonymous (heap and stacks),"
          " Private_Clean, Private (the two private fields), each per extra engine; descriptors"
          " open, and of data files")
    print(f"{'server':<10} {'engines':>7} {'threads':>7} {'anon':>7} {'clean':>7} {'private':>8} "
          f"{'anon/extra':>10} {'priv/extra':>10} {'fds':>5} {'data':>5}  private, each run")
    results = {}
    # The servers take turns, a repeat at a time; medians of the repeats.
    for _ in range(a.repeat):
        for given in a.server:
            name, program = given.split("=", 1)
            for engines in counts:
                memory, (total, data) = measure_server(program, a.dict, engines, a.threads, environment)
                results.setdefault((name, engines), []).append((memory, total, data))
    for given in a.server:
        name = given.split("=", 1)[0]
        first = None
        for engines in counts:
            runs = results[(name, engines)]
            anon = statistics.median(m["Anonymous"] for m, _, _ in runs)
            clean = statistics.median(m["Private_Clean"] for m, _, _ in runs)
            private = statistics.median(m["Private_Clean"] + m["Private_Dirty"] for m, _, _ in runs)
            total, data = runs[-1][1], runs[-1][2]
            if first is None:
                first = (anon, private)
            extra = engines - counts[0]
            anon_extra = (anon - first[0]) / 1024 / extra if extra else 0.0
            private_extra = (private - first[1]) / 1024 / extra if extra else 0.0
            print(f"{name:<10} {engines:>7} {a.threads or engines:>7} {anon / 1024:>7.1f} "
                  f"{clean / 1024:>7.1f} {private / 1024:>8.1f} "
                  f"{anon_extra:>10.2f} {private_extra:>10.2f} {total:>5} {data:>5}  "
                  + " ".join(f"{(m['Private_Clean'] + m['Private_Dirty']) / 1024:.1f}" for m, _, _ in runs))


if __name__ == "__main__":
    sys.exit(main())
