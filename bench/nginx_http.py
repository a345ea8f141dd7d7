#!/usr/bin/env python3
"""vokadic-server's /api/lookup against nginx serving the same answers
from files: each lookup of the list asked of the server once, its body
written to a file under a folder of our own, nginx started on it (its
own configuration, pid, logs and temporary folders there, on 127.0.0.1,
never the system's service), and both driven by wrk over kept-alive
connections, the two taking turns round by round. Prints one JSON
object: for each server and connection count, the medians of the rounds'
requests/s, the server's CPU time a request (/proc, nginx's workers
summed) and wrk's (its rusage).

  nginx_http.py --http-port P --server-pid PID --words FILE --work DIR
                [--cpus LIST] [--client-cpus LIST] [--connections 64,500]
                [--seconds S] [--rounds N] [--count N] [--query Q]
                [--wrk-threads N]

wrk runs a thread for each client CPU by default (at least two), so that
it is not what caps nginx's rate; each round's figures say how much of
the client CPUs it used.
"""
import argparse
import http.client
import json
import os
import re
import resource
import shutil
import signal
import socket
import statistics
import subprocess
import time
import urllib.parse

from server_load_report import count_cpus

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# /proc/PID/stat's utime and stime, counted from 1 after the name.
STAT_USER, STAT_SYSTEM = 14, 15
MIN_WRK_THREADS = 2
START_POLLS = 100
START_POLL_SECONDS = 0.05

# Each wrk thread walks the list from its own place, one path a request.
WRK_SCRIPT = r"""
local paths = {}
for line in io.lines("%(paths)s") do paths[#paths + 1] = line end
local threads = 0
function setup(thread)
  thread:set("first", threads * 7919)
  threads = threads + 1
end
function init(args)
  at = first or 0
end
function request()
  at = at + 1
  return wrk.format("GET", paths[(at %% #paths) + 1])
end
"""

NGINX_CONF = """
daemon off;
master_process on;
worker_processes %(workers)d;
pid %(work)s/nginx.pid;
error_log %(work)s/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path %(work)s/body;
  proxy_temp_path %(work)s/proxy;
  fastcgi_temp_path %(work)s/fastcgi;
  uwsgi_temp_path %(work)s/uwsgi;
  scgi_temp_path %(work)s/scgi;
  default_type application/json;
  sendfile on;
  tcp_nopush on;
  tcp_nodelay on;
  keepalive_requests 100000000;
  keepalive_timeout 60s;
  open_file_cache max=50000 inactive=60s;
  open_file_cache_valid 600s;
  server {
    listen 127.0.0.1:%(port)d;
    root %(root)s;
  }
}
"""


def cpu_of(pids):
    total = 0.0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # fields[0] is field 3 (the state).
        total += int(fields[STAT_USER - 3]) + int(fields[STAT_SYSTEM - 3])
    return total * 1e6 / CLOCK_TICKS


def nginx_pids(master):
    out = subprocess.run(["pgrep", "-P", str(master)], capture_output=True, text=True).stdout
    return [master] + [int(p) for p in out.split()]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_answers(port, words, query, root, paths_ours, paths_files):
    """Each word's answer from the server into root/a/N; the two lists of
    paths, the server's and the files', in the same order."""
    os.makedirs(os.path.join(root, "a"), exist_ok=True)
    web = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    with open(paths_ours, "w") as ours, open(paths_files, "w") as files:
        for n, word in enumerate(words):
            target = "/api/lookup?q=" + urllib.parse.quote(word) + "&" + query
            web.request("GET", target)
            body = web.getresponse().read()
            with open(os.path.join(root, "a", str(n)), "wb") as f:
                f.write(body)
            ours.write(target + "\n")
            files.write(f"/a/{n}\n")


def check_same(port, paths_ours, paths_files, sample):
    """The first `sample` answers of both servers, byte for byte."""
    ours = http.client.HTTPConnection("127.0.0.1", port[0], timeout=10)
    theirs = http.client.HTTPConnection("127.0.0.1", port[1], timeout=10)
    with open(paths_ours) as a, open(paths_files) as b:
        for _, x, y in zip(range(sample), a, b):
            ours.request("GET", x.strip())
            theirs.request("GET", y.strip())
            if ours.getresponse().read() != theirs.getresponse().read():
                raise SystemExit(f"nginx_http: {y.strip()} is not the answer to {x.strip()}")


def run_wrk(client_cpus, threads, port, script, connections, seconds):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(["taskset", "-c", client_cpus, "wrk", "-t", str(threads), "-c", str(connections),
                          "-d", f"{int(seconds)}s", "--latency", "-s", script, f"http://127.0.0.1:{port}"],
                         capture_output=True, text=True, check=True).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    client = (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1e6
    requests = int(re.search(r"(\d+) requests in", out).group(1))
    # Socket errors; a miss's 404 is an answer (its file is served as 200).
    errors = sum(int(n) for n in re.findall(r"(?:connect|read|write|timeout) (\d+)", out))
    latency = dict(re.findall(r"^\s+(50|99)%\s+(\S+)", out, re.M))
    return requests, client, errors, latency, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--http-port", type=int, required=True)
    parser.add_argument("--server-pid", type=int, required=True)
    parser.add_argument("--words", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--cpus", default="0-3", help="nginx's CPUs (taskset), as the server's")
    parser.add_argument("--client-cpus", default="4-5")
    parser.add_argument("--connections", default="64,500")
    parser.add_argument("--seconds", type=int, default=5)
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--query", default="whole=1&related=1", help="what each /api/lookup asks besides q")
    parser.add_argument("--wrk-threads", type=int, default=0, help="wrk's threads (0: one for each client CPU)")
    args = parser.parse_args()
    client_cpus = count_cpus(args.client_cpus)
    threads = args.wrk_threads or max(MIN_WRK_THREADS, client_cpus)
    if shutil.which("nginx") is None and not os.path.exists("/usr/sbin/nginx"):
        raise SystemExit("nginx_http: no nginx (scripts/install-deps.sh --bench)")
    nginx = shutil.which("nginx") or "/usr/sbin/nginx"
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    root = os.path.join(work, "root")
    with open(args.words, encoding="utf-8") as f:
        words = [w for w in (line.rstrip("\n") for line in f) if w][: args.count]
    paths = {"vokadic": os.path.join(work, "paths-vokadic.txt"), "nginx": os.path.join(work, "paths-nginx.txt")}
    write_answers(args.http_port, words, args.query, root, paths["vokadic"], paths["nginx"])
    scripts = {}
    for name, listed in paths.items():
        scripts[name] = os.path.join(work, f"{name}.lua")
        with open(scripts[name], "w") as f:
            f.write(WRK_SCRIPT % {"paths": listed})
    port = free_port()
    conf = os.path.join(work, "nginx.conf")
    with open(conf, "w") as f:
        f.write(NGINX_CONF % {"workers": count_cpus(args.cpus), "work": work, "port": port, "root": root})
    master = subprocess.Popen(["taskset", "-c", args.cpus, nginx, "-c", conf, "-p", work, "-e",
                               os.path.join(work, "error.log")], stderr=subprocess.DEVNULL)
    try:
        for _ in range(START_POLLS):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(START_POLL_SECONDS)
        check_same((args.http_port, port), paths["vokadic"], paths["nginx"], sample=200)
        ports = {"vokadic": args.http_port, "nginx": port}
        figures = {}
        for connections in [int(c) for c in args.connections.split(",")]:
            runs = {name: [] for name in ports}
            for round_ in range(args.rounds):
                order = list(ports) if round_ % 2 == 0 else list(reversed(ports))
                for name in order:
                    pids = [args.server_pid] if name == "vokadic" else nginx_pids(master.pid)
                    before = cpu_of(pids)
                    requests, client, errors, latency, _ = run_wrk(args.client_cpus, threads, ports[name],
                                                                   scripts[name], connections, args.seconds)
                    server = cpu_of(pids) - before
                    runs[name].append({"per_second": requests / args.seconds,
                                       "cpu_us_per_request": server / max(requests, 1),
                                       "client_cpu_us_per_request": client / max(requests, 1),
                                       # Of the client CPUs' time over the turn.
                                       "client_cpu_share": client / (args.seconds * 1e6 * client_cpus),
                                       "errors": errors, "p50": latency.get("50"), "p99": latency.get("99")})
            for name, rounds in runs.items():
                figures.setdefault(str(connections), {})[name] = {
                    "per_second": statistics.median(r["per_second"] for r in rounds),
                    "cpu_us_per_request": statistics.median(r["cpu_us_per_request"] for r in rounds),
                    "client_cpu_us_per_request": statistics.median(r["client_cpu_us_per_request"] for r in rounds),
                    "client_cpu_share": max(r["client_cpu_share"] for r in rounds),
                    "errors": sum(r["errors"] for r in rounds),
                    "rounds": rounds,
                }
        sizes = [os.path.getsize(os.path.join(root, "a", str(n))) for n in range(len(words))]
        print(json.dumps({"lookups": len(words), "query": args.query, "answer_bytes": sum(sizes) / len(sizes),
                          "seconds": args.seconds, "cpus": args.cpus, "client_cpus": args.client_cpus,
                          "wrk_threads": threads,
                          "figures": figures}, indent=2))
    finally:
        master.send_signal(signal.SIGQUIT)
        master.wait(timeout=10)


if __name__ == "__main__":
    main()
