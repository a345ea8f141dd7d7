"""The throughput of one, two and three vokadic-server replicas behind
HAProxy, for scripts/replicas.sh: each replica on one CPU of its own
(taskset, one network thread and one engine), HAProxy and wrk on CPUs of
their own, wrk's keep-alive HTTP lookups through HAProxy for a fixed time;
and one replica with wrk straight at it, for what HAProxy costs. The
counts take turns (1, 2, 3, direct, then the next round in another order)
so that a change in the machine's load falls on all of them. For each run:
requests per second, wrk's latency, failed requests, and the CPU seconds
of the replicas and of HAProxy beside the wall time, with the replicas'
CPU per request.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import replica_set  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEMPLATE = os.path.join(ROOT, "packaging", "haproxy.cfg")
SAMPLE = os.path.join(ROOT, "data", "sample.vokadic")
MAX_REPLICAS = 3
MICROSECONDS = 1e6
WRK_SCRIPT = """\
-- Each wrk thread cycles through the lookups, from its own place.
local paths = {%s}
local i = math.random(#paths)
request = function()
  i = i %% #paths + 1
  return wrk.format("GET", paths[i])
end
"""


def sample_words(path):
    """The headwords of the [words] section of a dictionary source."""
    words, section = [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                section = line
            elif section == "[words]" and "\t" in line and not line.startswith("#"):
                words.append(line.split("\t", 1)[0])
    return words


def parse_wrk(text):
    """Requests, failures, rate and latency from wrk's report."""
    def number(pattern, default=0.0):
        m = re.search(pattern, text)
        return float(m.group(1)) if m else default

    def latency(percent):
        m = re.search(rf"^\s+{percent}%\s+([\d.]+)(us|ms|s)\s*$", text, re.M)
        if not m:
            return None
        scale = {"us": 1e-3, "ms": 1.0, "s": 1e3}[m.group(2)]
        return float(m.group(1)) * scale

    errors = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", text)
    return {
        "requests": int(number(r"(\d+) requests in")),
        "rate": number(r"Requests/sec:\s+([\d.]+)"),
        "non2xx": int(number(r"Non-2xx or 3xx responses: (\d+)")),
        "socket_errors": sum(int(g) for g in errors.groups()) if errors else 0,
        "p50_ms": latency(50),
        "p99_ms": latency(99),
    }


def run_wrk(args, port, script):
    command = replica_set.pinned(
        ["wrk", "-t", str(args.wrk_threads), "-c", str(args.connections), "-d", f"{args.seconds}s",
         "--latency", "-s", script, f"http://{replica_set.LOOPBACK}:{port}/"], args.wrk_cpus)
    return subprocess.run(command, capture_output=True, text=True, check=True,
                          timeout=args.seconds * 3 + 10).stdout


def one_run(args, count, direct, work, script):
    """`count` replicas (behind HAProxy unless `direct`) under wrk."""
    cpus = args.replica_cpus.split(",")
    replicas = [replica_set.Replica(f"r{i + 1}", args.server, args.dict, cpus=cpus[i],
                                    extra_args=["--threads", "1", "--engines", "1"])
                for i in range(count)]
    balancer = None
    try:
        for replica in replicas:
            replica.start()
        if direct:
            port = replicas[0].http_port
        else:
            balancer = replica_set.Balancer(args.haproxy, args.template, work, replicas,
                                            threads=args.haproxy_threads, cpus=args.haproxy_cpus)
            balancer.wait_for([r.name for r in replicas], "UP", backends=(replica_set.HTTP_BACKEND,))
            port = balancer.http_port
        # A short warm-up, so that every replica has its pages in.
        subprocess.run(["curl", "-s", "-o", "/dev/null", f"http://{replica_set.LOOPBACK}:{port}/api/lookup?q=apple"],
                       check=False)
        pids = [r.process.pid for r in replicas]
        before = [replica_set.cpu_seconds(p) for p in pids]
        balancer_before = replica_set.cpu_seconds(balancer.process.pid) if balancer else 0.0
        started = time.monotonic()
        report = run_wrk(args, port, script)
        wall = time.monotonic() - started
        cpu = [replica_set.cpu_seconds(p) - b for p, b in zip(pids, before)]
        balancer_cpu = replica_set.cpu_seconds(balancer.process.pid) - balancer_before if balancer else 0.0
    finally:
        for replica in replicas:
            replica.stop()
        if balancer:
            balancer.stop()
    result = parse_wrk(report)
    result.update({
        "replicas": count, "direct": direct, "wall_s": wall,
        "replica_cpu_s": sum(cpu), "replica_cpu_each_s": cpu, "haproxy_cpu_s": balancer_cpu,
    })
    requests = max(result["requests"], 1)
    result["replica_cpu_us_per_request"] = sum(cpu) / requests * MICROSECONDS
    result["haproxy_cpu_us_per_request"] = balancer_cpu / requests * MICROSECONDS
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--dict", required=True)
    parser.add_argument("--words", default=SAMPLE, help="a dictionary source whose [words] are looked up")
    parser.add_argument("--haproxy", default="/usr/sbin/haproxy")
    parser.add_argument("--template", default=TEMPLATE, help="the HAProxy configuration to run")
    parser.add_argument("--seconds", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--connections", type=int, default=48)
    parser.add_argument("--replica-cpus", default="1,2,3", help="one CPU for each replica")
    parser.add_argument("--haproxy-cpus", default="4-9")
    parser.add_argument("--haproxy-threads", type=int, default=6)
    parser.add_argument("--wrk-cpus", default="10-13")
    parser.add_argument("--wrk-threads", type=int, default=4)
    parser.add_argument("--json", help="write every run here")
    args = parser.parse_args()
    if len(args.replica_cpus.split(",")) < MAX_REPLICAS:
        parser.error(f"--replica-cpus names fewer than {MAX_REPLICAS} CPUs")

    load_before = open("/proc/loadavg", encoding="ascii").read().split()[0]
    paths = ["/api/lookup?q=" + urllib.parse.quote_plus(w) for w in sample_words(args.words)]
    runs = []
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "lookups.lua")
        with open(script, "w", encoding="utf-8") as f:
            f.write(WRK_SCRIPT % ", ".join(json.dumps(p) for p in paths))
        plans = [(1, False), (2, False), (3, False), (1, True)]
        for round_number in range(args.rounds):
            # Another order each round: forwards, then backwards.
            order = plans if round_number % 2 == 0 else list(reversed(plans))
            for count, direct in order:
                run = one_run(args, count, direct, work, script)
                run["round"] = round_number + 1
                runs.append(run)
                print(f"  round {run['round']}: {count} replica{'s' if count > 1 else ''}"
                      f"{' direct' if direct else ''}: {run['rate']:.0f} req/s", flush=True)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(runs, f, indent=1)

    print(f"\n{len(paths)} lookups cycled by wrk ({args.wrk_threads} threads, {args.connections} "
          f"connections, {args.seconds} s a run, {args.rounds} rounds; medians)")
    load_after = open("/proc/loadavg", encoding="ascii").read().split()[0]
    print(f"machine load average (1 min): {load_before} before, {load_after} after; {os.cpu_count()} CPUs")
    header = ("setup", "req/s", "p50 ms", "p99 ms", "failed", "wall s", "replica CPU s",
              "HAProxy CPU s", "replica CPU us/req", "HAProxy CPU us/req")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    medians = {}
    for count, direct in [(1, True), (1, False), (2, False), (3, False)]:
        mine = [r for r in runs if r["replicas"] == count and r["direct"] == direct]
        med = {k: statistics.median(r[k] for r in mine)
               for k in ("rate", "p50_ms", "p99_ms", "wall_s", "replica_cpu_s", "haproxy_cpu_s",
                         "replica_cpu_us_per_request", "haproxy_cpu_us_per_request")}
        failed = sum(r["non2xx"] + r["socket_errors"] for r in mine)
        medians[(count, direct)] = med
        name = f"{count} replica{'s' if count > 1 else ''}" + (" (no HAProxy)" if direct else " + HAProxy")
        print(f"| {name} | {med['rate']:.0f} | {med['p50_ms']:.2f} | {med['p99_ms']:.2f} | {failed} | "
              f"{med['wall_s']:.1f} | {med['replica_cpu_s']:.2f} | {med['haproxy_cpu_s']:.2f} | "
              f"{med['replica_cpu_us_per_request']:.1f} | {med['haproxy_cpu_us_per_request']:.1f} |")
    one = medians[(1, False)]["rate"]
    for count in (2, 3):
        print(f"{count} replicas / 1: {medians[(count, False)]['rate'] / one:.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
