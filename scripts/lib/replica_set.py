"""vokadic-server replicas behind HAProxy on 127.0.0.1, for
tests/deploy/replicas_test.py (no lookup fails while replicas stop) and
scripts/replicas.sh (throughput of one, two and three replicas).

The HAProxy configuration is packaging/haproxy.cfg, the one documented
for a deployment, with the ports, replicas, stats socket and threads of
the run put in its place.
"""

import os
import re
import signal
import socket
import subprocess
import time

LOOPBACK = "127.0.0.1"
# How long a replica may take to say where it listens, and HAProxy to see
# a replica up or down (its checks run every 500 ms, two in a row count).
START_SECONDS = 10.0
STATE_SECONDS = 10.0
STOP_SECONDS = 15.0
POLL_SECONDS = 0.05
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
FRONT_HTTP_BIND = "bind 127.0.0.1:8628"
FRONT_DICT_BIND = "bind 127.0.0.1:2628"
HTTP_BACKEND = "vokadic_http_replicas"
DICT_BACKEND = "vokadic_dict_replicas"


def free_port():
    with socket.socket() as s:
        s.bind((LOOPBACK, 0))
        return s.getsockname()[1]


def pinned(command, cpus):
    """`command` run on the CPUs `cpus` ("3" or "4-6") through taskset."""
    return ["taskset", "-c", cpus] + command if cpus else command


class Replica:
    """One vokadic-server on its own HTTP and DICT ports."""

    def __init__(self, name, server, dictionary, cpus=None, extra_args=()):
        self.name = name
        self.http_port = free_port()
        self.dict_port = free_port()
        self.server = server
        self.dictionary = dictionary
        self.cpus = cpus
        self.extra_args = list(extra_args)
        self.process = None

    def start(self, dictionary=None):
        if dictionary:
            self.dictionary = dictionary
        command = [self.server, "--dict", self.dictionary,
                   "--http-listen", f"{LOOPBACK}:{self.http_port}",
                   "--dict-listen", f"{LOOPBACK}:{self.dict_port}"] + self.extra_args
        self.process = subprocess.Popen(pinned(command, self.cpus), stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        # It names both addresses once it listens on them.
        deadline = time.monotonic() + START_SECONDS
        seen = ""
        while "HTTP on" not in seen or "DICT on" not in seen:
            line = self.process.stdout.readline()
            if not line or time.monotonic() > deadline:
                self.stop()
                raise RuntimeError(f"replica {self.name} did not start: {seen!r}")
            seen += line
        return self

    def stop(self):
        """SIGTERM, the graceful stop, and its exit status."""
        if self.process is None:
            return None
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(STOP_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        self.process.stdout.close()
        self.process = None
        return status


def haproxy_config(template, http_port, dict_port, replicas, stats_socket,
                   threads=None, cpus=None):
    """packaging/haproxy.cfg with this run's fronts, replicas and socket."""
    text = template.replace(FRONT_HTTP_BIND, f"bind {LOOPBACK}:{http_port}")
    text = text.replace(FRONT_DICT_BIND, f"bind {LOOPBACK}:{dict_port}")
    text = re.sub(r"stats socket \S+", f"stats socket {stats_socket}", text)
    if threads:
        cpu_map = f"\n    cpu-map auto:1/1-{threads} {cpus}" if cpus else ""
        text = text.replace("global\n", f"global\n    nbthread {threads}{cpu_map}\n", 1)
    # Each backend's server lines, in place of the first of them.
    ports = {HTTP_BACKEND: lambda r: r.http_port, DICT_BACKEND: lambda r: r.dict_port}
    out, section, placed = [], None, set()
    for line in text.splitlines(keepends=True):
        if line[:1].isalpha():
            section = line.split()[1] if line.startswith("backend ") else None
        if section in ports and line.startswith("    server "):
            if section not in placed:
                placed.add(section)
                out += [f"    server {r.name} {LOOPBACK}:{ports[section](r)}\n" for r in replicas]
            continue
        out.append(line)
    return "".join(out)


class Balancer:
    """HAProxy in the foreground on a configuration written to `folder`."""

    def __init__(self, haproxy, template_path, folder, replicas, threads=None, cpus=None):
        self.http_port = free_port()
        self.dict_port = free_port()
        self.socket_path = os.path.join(folder, "haproxy.sock")
        self.config_path = os.path.join(folder, "haproxy.cfg")
        with open(template_path, encoding="utf-8") as f:
            template = f.read()
        with open(self.config_path, "w", encoding="utf-8") as f:
            f.write(haproxy_config(template, self.http_port, self.dict_port, replicas,
                                   self.socket_path, threads, cpus))
        # -db: in the foreground, no daemon; -q: no warnings on a quiet run.
        self.process = subprocess.Popen(pinned([haproxy, "-db", "-q", "-f", self.config_path], cpus),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def command(self, line):
        with socket.socket(socket.AF_UNIX) as s:
            s.settimeout(2)
            s.connect(self.socket_path)
            s.sendall(line.encode() + b"\n")
            chunks = []
            while chunk := s.recv(65536):
                chunks.append(chunk)
        return b"".join(chunks).decode()

    def states(self):
        """{(backend, server): "UP" | "DOWN" | ...} from `show stat`."""
        try:
            text = self.command("show stat")
        except OSError:
            return {}
        lines = text.strip().splitlines()
        if not lines or not lines[0].startswith("# "):
            return {}
        header = lines[0][2:].split(",")
        found = {}
        for line in lines[1:]:
            row = dict(zip(header, line.split(",")))
            if row.get("svname") not in ("FRONTEND", "BACKEND"):
                found[(row["pxname"], row["svname"])] = row.get("status", "")
        return found

    def wait_for(self, names, status, backends=(HTTP_BACKEND, DICT_BACKEND)):
        """Waits until every replica named is `status` ("UP", "DOWN") in
        both backends; raises after STATE_SECONDS."""
        deadline = time.monotonic() + STATE_SECONDS
        while True:
            states = self.states()
            if all(states.get((b, n), "").startswith(status) for b in backends for n in names):
                return
            if self.process.poll() is not None:
                raise RuntimeError(f"haproxy exited: {self.process.stderr.read()}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"replicas {names} not {status}: {states}")
            time.sleep(POLL_SECONDS)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(STOP_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()


def cpu_seconds(pid):
    """User and system CPU seconds of process `pid`, all its threads."""
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; fields[0] is the 3rd.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
