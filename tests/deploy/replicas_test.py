#!/usr/bin/env python3
"""Three vokadic-server replicas behind HAProxy (packaging/haproxy.cfg), on
127.0.0.1, under a bounded load of HTTP and DICT clients:

1. one replica stops (SIGTERM) while the load runs: no lookup fails, HTTP
   through HAProxy's retries, DICT through its clients connecting again
   after the stopping replica's 421 or close;
2. a dictionary update rolls across the replicas, each stopped and started
   again on the new dictionary folder in turn, once HAProxy sees the one
   before it up: no lookup fails, and every replica then answers from the
   new dictionary.

Exit 77 (skipped) without haproxy.

  replicas_test.py --server BIN --build-tool BIN --dict DIR --source FILE --update FILE
"""

import argparse
import http.client
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "lib"))
import replica_set  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEMPLATE = os.path.join(ROOT, "packaging", "haproxy.cfg")
SKIPPED = 77
REPLICAS = 3
HTTP_CLIENTS = 4
DICT_CLIENTS = 2
# Bounds on the load: each client stops at its cap even if the phase runs on.
LOOKUPS_PER_CLIENT = 200000
# Lookups before and after a replica stops, in seconds of load.
BEFORE_STOP_SECONDS = 1.0
AFTER_STOP_SECONDS = 2.0
SOCKET_SECONDS = 5.0
# A DICT client's tries of one lookup, each on a new connection after the
# first: a stopping replica says 421 and closes once, and the one that
# HAProxy then picks may be stopping too.
DICT_TRIES = 5
LINE_END = b"\r\n"
# Words of the sample dictionary and what their answers hold.
LOOKUPS = [("apple", "苹果"), ("take off", "take off"), ("人民", "people")]
# The word the update adds, and its gloss (tests/deploy/main.vokadic).
NEW_WORD, NEW_GLOSS = "replica", "副本"


class Tally:
    def __init__(self):
        self.lock = threading.Lock()
        self.done = {"HTTP": 0, "DICT": 0}
        self.failed = []
        self.reconnects = 0

    def add(self, protocol, ok, what=None, reconnects=0):
        with self.lock:
            self.done[protocol] += 1
            self.reconnects += reconnects
            if not ok:
                self.failed.append(what)


def http_client(port, stop, tally):
    """Keep-alive lookups through HAProxy; any answer but 200 with the
    expected text, or a broken connection, is a failed lookup (the retry
    is HAProxy's, not the client's)."""
    connection = None
    for i in range(LOOKUPS_PER_CLIENT):
        if stop.is_set():
            break
        word, expected = LOOKUPS[i % len(LOOKUPS)]
        try:
            if connection is None:
                connection = http.client.HTTPConnection(replica_set.LOOPBACK, port, timeout=SOCKET_SECONDS)
            connection.request("GET", "/api/lookup?q=" + urllib.parse.quote_plus(word))
            reply = connection.getresponse()
            body = reply.read().decode("utf-8", "replace")
            ok = reply.status == 200 and expected in body
            tally.add("HTTP", ok, f"HTTP {word}: {reply.status} {body[:80]}")
        except (OSError, http.client.HTTPException) as error:
            tally.add("HTTP", False, f"HTTP {word}: {error!r}")
            connection = None
    if connection:
        connection.close()


class DictConnection:
    def __init__(self, port):
        self.socket = socket.create_connection((replica_set.LOOPBACK, port), timeout=SOCKET_SECONDS)
        self.buffer = b""
        if not self.line().startswith("220"):
            raise ConnectionError("no greeting")

    def line(self):
        while LINE_END not in self.buffer:
            chunk = self.socket.recv(65536)
            if not chunk:
                raise ConnectionError("closed")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(LINE_END, 1)
        return line.decode("utf-8", "replace")

    def define(self, word):
        """The definition's text, or None on a status that is not an answer."""
        self.socket.sendall(f'DEFINE * "{word}"'.encode() + LINE_END)
        status = self.line()
        if not status.startswith("150"):
            return None if status.startswith("421") else status
        text = []
        while not (line := self.line()).startswith("250"):
            text.append(line)
        return "\n".join(text)

    def close(self):
        self.socket.close()


def dict_client(port, stop, tally):
    """DICT lookups over a held connection, connecting again (as a client
    should) when the replica says 421 or the connection breaks."""
    connection = None
    for i in range(LOOKUPS_PER_CLIENT):
        if stop.is_set():
            break
        word, expected = LOOKUPS[i % len(LOOKUPS)]
        answer, reconnects = None, 0
        for attempt in range(DICT_TRIES):
            try:
                if connection is None:
                    connection = DictConnection(port)
                    reconnects += attempt > 0
                answer = connection.define(word)
                if answer is not None:
                    break
            except OSError:
                pass
            if connection:
                connection.close()
            connection = None
        tally.add("DICT", answer is not None and expected in answer, f"DICT {word}: {answer!r}", reconnects)
    if connection:
        connection.close()


def guarded(client, protocol, *args):
    """`client`, a crash of which counts as a failed lookup."""
    tally = args[-1]
    try:
        client(*args)
    except Exception as error:  # noqa: BLE001 - any crash is the finding
        tally.add(protocol, False, f"{protocol} client crashed: {error!r}")


def run_load(balancer, during):
    """Runs the clients while `during()` does its work, then stops them."""
    stop = threading.Event()
    tally = Tally()
    clients = [threading.Thread(target=guarded, args=(http_client, "HTTP", balancer.http_port, stop, tally))
               for _ in range(HTTP_CLIENTS)]
    clients += [threading.Thread(target=guarded, args=(dict_client, "DICT", balancer.dict_port, stop, tally))
                for _ in range(DICT_CLIENTS)]
    for client in clients:
        client.start()
    try:
        during()
    finally:
        stop.set()
        for client in clients:
            client.join()
    return tally


def report(name, tally, failures):
    print(f"{name}: {tally.done['HTTP']} HTTP and {tally.done['DICT']} DICT lookups, "
          f"{len(tally.failed)} failed, {tally.reconnects} DICT reconnects")
    for what in tally.failed[:10]:
        print(f"  failed: {what}")
    # Both kinds of client must have run all along, not died on the way.
    if tally.failed or min(tally.done.values()) == 0:
        failures.append(name)


def http_answer(port, word):
    connection = http.client.HTTPConnection(replica_set.LOOPBACK, port, timeout=SOCKET_SECONDS)
    connection.request("GET", "/api/lookup?q=" + urllib.parse.quote_plus(word))
    reply = connection.getresponse()
    body = reply.read().decode("utf-8", "replace")
    connection.close()
    return reply.status, body


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--build-tool", required=True)
    parser.add_argument("--dict", required=True, help="the dictionary the replicas start on")
    parser.add_argument("--source", required=True, help="its source, for the updated dictionary")
    parser.add_argument("--update", required=True, help="the source the update adds")
    parser.add_argument("--template", default=TEMPLATE, help="the HAProxy configuration to run")
    parser.add_argument("--haproxy", default=shutil.which("haproxy") or "/usr/sbin/haproxy")
    args = parser.parse_args()
    if not os.access(args.haproxy, os.X_OK):
        print("SKIP: haproxy is missing (scripts/install-deps.sh --deploy)")
        return SKIPPED

    failures = []
    with tempfile.TemporaryDirectory() as work:
        updated = os.path.join(work, "updated")
        subprocess.run([args.build_tool, "-q", "-o", updated, args.source, args.update], check=True)
        # One engine each: the test is of the replicas, not of a pool.
        replicas = [replica_set.Replica(f"r{i + 1}", args.server, args.dict,
                                        extra_args=["--threads", "1", "--engines", "1"])
                    for i in range(REPLICAS)]
        balancer = None
        try:
            for replica in replicas:
                replica.start()
            balancer = replica_set.Balancer(args.haproxy, args.template, work, replicas)
            names = [r.name for r in replicas]
            balancer.wait_for(names, "UP")

            stopped = replicas[1]

            def stop_one():
                time.sleep(BEFORE_STOP_SECONDS)
                status = stopped.stop()
                if status != 0:
                    failures.append(f"{stopped.name} exited {status} on SIGTERM")
                time.sleep(AFTER_STOP_SECONDS)
                # The health checks saw it go.
                balancer.wait_for([stopped.name], "DOWN")

            report("one replica stops", run_load(balancer, stop_one), failures)

            def roll():
                stopped.start(updated)
                balancer.wait_for([stopped.name], "UP")
                for replica in replicas:
                    if replica is stopped:
                        continue
                    replica.stop()
                    replica.start(updated)
                    balancer.wait_for([replica.name], "UP")

            report("the update rolls", run_load(balancer, roll), failures)

            for replica in replicas:
                status, body = http_answer(replica.http_port, NEW_WORD)
                if status != 200 or NEW_GLOSS not in body:
                    failures.append(f"{replica.name} does not answer from the update: {status} {body[:80]}")
            status, body = http_answer(balancer.http_port, NEW_WORD)
            if status != 200 or NEW_GLOSS not in body:
                failures.append(f"HAProxy does not answer from the update: {status}")
        finally:
            for replica in replicas:
                replica.stop()
            if balancer:
                balancer.stop()
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
