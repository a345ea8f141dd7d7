#!/usr/bin/env python3
"""Shows server_load's figures and the targets they are held to, and writes
them into a Markdown file between the server-load markers.

    server_load_report.py result.json [--dict DIR] [--engines N] [--check check.json]
                          [--server-cpus LIST] [--client-cpus LIST] [--load L --load L]
                          [--report docs/benchmarks.md]

check.json holds one object a line from bench/dict_load_check.c, the second
client: {"server", "round", "figures"}.
"""

import argparse
import json
import os
import platform
import statistics
import sys
import time

BEGIN = "<!-- server-load:begin -->"
END = "<!-- server-load:end -->"
# The targets: throughput over 64 connections against the engine's own
# single-thread rate, against dictd on the same lookups, p99 against p50
# under the wide load, and memory over the run.
ENGINE_SHARE = 0.80
# dictd's rate times this, over connections held open and with a
# connection for each lookup.
DICTD_TIMES = {"dict_comparison": 2, "dict_session_comparison": 10}
P99_OVER_P50 = 20
# The two clients' rates for the same server agree within this share.
CLIENTS_AGREE = 0.10
# The HTTP API's CPU a request against nginx serving the same answers
# from files: at most this many times nginx's.
NGINX_TIMES = 2
# Resident memory that grows by less than this over the run is flat.
FLAT_GROWTH = 0.10


# The wide phase again by protocol: the same requests, not counted twice.
BY_PROTOCOL = ("wide_dict", "wide_http")

# The DICT comparisons server_load makes, and the forms of dictd in them.
COMPARISONS = [("dict_comparison", "connections held open"),
               ("dict_session_comparison", "a connection for each lookup")]
DICTD_FORMS = {"dictd": "dictd, a child process for each connection",
               "dictd_nofork": "dictd -d nofork, every connection in one process"}


def fastest_dictd(comparison):
    """The form of dictd that answered most requests per second, and its rate."""
    forms = [name for name in DICTD_FORMS if name in comparison]
    name = max(forms, key=lambda n: comparison[n]["per_second"])
    return name, comparison[name]["per_second"]


def count_cpus(cpus):
    """CPUs in a taskset list ("0-3,8" is 5)."""
    n = 0
    for part in filter(None, cpus.split(",")):
        first, _, last = part.partition("-")
        n += int(last or first) - int(first) + 1
    return n or (os.cpu_count() or 1)


def rate(x):
    return f"{x:,.0f}"


def micros(x):
    return "" if x is None else f"{x:,.0f}"


def share(x):
    return "" if x is None else f"{100 * x:.0f} %"


def client_ceiling(comparison, key, client_cpus):
    """What the load client alone allows on its CPUs: at its own CPU time
    for each of vokadic-server's requests, they could make no more requests
    a second than this, whatever the server cost; said when that is below
    the target."""
    mine = comparison["vokadic"].get("client_cpu_us_per_request")
    if not mine:
        return ""
    ceiling = client_cpus * 1e6 / mine
    _, theirs = fastest_dictd(comparison)
    if ceiling >= DICTD_TIMES[key] * theirs:
        return ""
    return (f"The client spent {mine:.0f} µs of CPU for each of vokadic-server's requests, so "
            f"its {client_cpus} CPUs could drive at most {rate(ceiling)} requests/s "
            f"even against a server that cost nothing: {ceiling / theirs:.1f}x dictd's rate, "
            f"below the {DICTD_TIMES[key]}x that the target asks.")


def clients_agree(held, check):
    """Whether the two clients' rates agree within CLIENTS_AGREE for every
    server both measured."""
    both = [n for n in ("vokadic", "dictd") if n in held and n in check and check[n]["per_second"]]
    return all(abs(held[n]["per_second"] / check[n]["per_second"] - 1) <= CLIENTS_AGREE for n in both)


def round_medians(r):
    """The rate and CPU columns of each DICT comparison as the medians of
    its rounds (server_load's by_round), in place of the figures of all the
    rounds together, which a round slowed by other work drags down."""
    for key, _ in COMPARISONS:
        for name, p in r.get(key, {}).items():
            rounds = p.get("by_round") if isinstance(p, dict) else None
            if not rounds:
                continue
            for field in ("per_second", "cpu_us_per_request", "client_cpu_us_per_request"):
                values = [x[field] for x in rounds if field in x]
                if values:
                    p[field] = statistics.median(values)


def per_round(c):
    """Each server's rates round by round, for the text."""
    out = []
    for name in ["vokadic"] + list(DICTD_FORMS):
        rounds = c.get(name, {}).get("by_round") if isinstance(c.get(name), dict) else None
        if rounds:
            label = "vokadic-server" if name == "vokadic" else name
            out.append(f"{label} " + " / ".join(rate(x["per_second"]) for x in rounds))
    return out


def check_figures(check):
    """The second client's rounds by server: the medians of the rounds'
    rates, CPU a request, p50 and p99."""
    by = {}
    for row in check:
        by.setdefault(row["server"], []).append(row["figures"])
    out = {}
    for name, rounds in by.items():
        failed = sum(f.get("errors", 1) for f in rounds if "per_second" not in f)
        rounds = [f for f in rounds if "per_second" in f]
        if not rounds:
            out[name] = {"rounds": 0, "per_second": 0, "p50_ms": 0, "p99_ms": 0, "errors": failed,
                         "cpu_us_per_request": 0, "client_cpu_us_per_request": 0}
            continue
        def median(field):
            return statistics.median(f[field] for f in rounds)
        out[name] = {
            "rounds": len(rounds),
            "per_second": median("per_second"),
            "p50_ms": median("p50_ms"),
            "p99_ms": median("p99_ms"),
            "errors": failed + sum(f["errors"] for f in rounds),
            "cpu_us_per_request": median("cpu_us_per_request"),
            "client_cpu_us_per_request": median("client_cpu_us_per_request"),
        }
    return out


def targets(r, check):
    engine = r["engine"]["search_words_per_second"]
    narrow = r["phases"]["64_connections"]
    wide = r["phases"]["wide"]
    rss = r["rss_kib"]
    rows = [("throughput over 64 connections >= 80 % of the engine's single-thread rate",
             f"{narrow['per_second'] / engine:.0%} ({rate(narrow['per_second'])} of {rate(engine)}/s)",
             narrow["per_second"] >= ENGINE_SHARE * engine)]
    for key, how in COMPARISONS:
        if key not in r:
            continue
        times = DICTD_TIMES[key]
        ours = r[key]["vokadic"]["per_second"]
        name, theirs = fastest_dictd(r[key])
        rows.append((f"DICT requests per second >= {times}x dictd's on the same lookups, {how}",
                     f"{ours / theirs:.2f}x ({rate(ours)} vs {rate(theirs)}/s, {DICTD_FORMS[name]})",
                     ours >= times * theirs))
    if "vokadic" in check and "dictd" in check:
        ours, theirs = check["vokadic"], check["dictd"]
        rows.append(("the same, connections held open, from the second client",
                     f"{ours['per_second'] / theirs['per_second']:.2f}x ({rate(ours['per_second'])} vs "
                     f"{rate(theirs['per_second'])}/s)",
                     ours["per_second"] >= DICTD_TIMES["dict_comparison"] * theirs["per_second"]))
        rows.append(("server CPU a DEFINE <= dictd's, connections held open, from the second client",
                     f"{ours['cpu_us_per_request']:.1f} vs {theirs['cpu_us_per_request']:.1f} µs",
                     ours["cpu_us_per_request"] <= theirs["cpu_us_per_request"]))
        held = r.get("dict_comparison", {})
        for name in ("vokadic", "dictd"):
            if name not in held:
                continue
            share = held[name]["per_second"] / check[name]["per_second"] - 1
            label = "vokadic-server" if name == "vokadic" else DICTD_FORMS[name]
            rows.append((f"the two clients' rates agree within 10 %: {label}",
                         f"{share:+.1%} ({rate(held[name]['per_second'])} vs "
                         f"{rate(check[name]['per_second'])}/s)", abs(share) <= CLIENTS_AGREE))
    for connections, f in r.get("nginx_http", {}).get("figures", {}).items():
        ours, theirs = f["vokadic"]["cpu_us_per_request"], f["nginx"]["cpu_us_per_request"]
        rows.append((f"HTTP /api/lookup with related phrases, server CPU a request <= {NGINX_TIMES}x "
                     f"nginx's on the same answers as files, {connections} connections",
                     f"{ours / theirs:.2f}x ({ours:.1f} vs {theirs:.1f} µs)", ours <= NGINX_TIMES * theirs))
    ratio = wide["p99_ms"] / wide["p50_ms"] if wide["p50_ms"] else float("inf")
    rows.append((f"p99 under {wide['clients']} clients <= 20x p50",
                 f"{ratio:.1f}x ({wide['p99_ms']:.1f} / {wide['p50_ms']:.1f} ms)",
                 ratio <= P99_OVER_P50))
    growth = (rss["after"] - rss["before"]) / rss["before"]
    rows.append(("resident memory flat over the run",
                 f"{rss['before'] / 1024:.1f} -> {rss['after'] / 1024:.1f} MiB ({growth:+.0%})",
                 growth < FLAT_GROWTH))
    errors = sum(p["errors"] for key, p in r["phases"].items() if key not in BY_PROTOCOL)
    errors += sum(c["errors"] for c in check.values())
    rows.append(("errors: 0", str(errors), errors == 0))
    return rows


def section(r, dictionary, engines, check, cpus, load, before=None, command=""):
    e = r["engine"]
    server_cpus, client_cpus = cpus
    lines = [BEGIN, "## vokadic-server under load", "",
             f"`scripts/server-load.sh` on {time.strftime('%Y-%m-%d')}, {platform.machine()}, "
             f"{os.cpu_count()} CPUs shared with other work; dictionary `{dictionary}`; "
             f"{r['words']:,} lookups taking turns between keys the dictionary holds and the words "
             "of running text as they stand (GPL-3), misses included; each DICT request is "
             "`DEFINE * word`, each HTTP request `/api/lookup?q=word&whole=1&related=1` on a "
             f"kept-alive connection; phases of {r['seconds_per_phase']:g} s, clients and server "
             f"on 127.0.0.1; the server with {engines} engine{'s' if engines != 1 else ''} "
             f"(`--engines`). The servers (vokadic-server and both forms of dictd) ran on CPUs "
             f"{server_cpus}, the clients on CPUs {client_cpus} (`taskset`); the load average "
             f"(1, 5, 15 minutes) was {load[0]} before the load and {load[-1]} after it: other "
             "work shared the machine.", "",
             "| Engine alone, one thread | lookups/s |", "|---|---:|",
             f"| bare `SearchWords` on GB2312 text, in a process of one thread (the rate the "
             f"target is held to) | {rate(e['search_words_per_second'])} |",
             f"| the same once the process has a second thread, as the server's engine threads "
             f"make them | {rate(e['search_words_threaded_per_second'])} |",
             f"| through `Session` (UTF-8 round trip), as a host on one thread | "
             f"{rate(e['session_per_second'])} |",
             f"| through `Session` with suggestions for misses, as `vokadic` | "
             f"{rate(e['session_with_suggestions_per_second'])} |", "",
             "| Phase | clients | requests/s | p50 ms | p99 ms | errors |",
             "|---|---:|---:|---:|---:|---:|"]
    names = {"64_connections": "32 DICT + 32 HTTP", "http_64": "HTTP alone (server CPU below)",
             "wide": "half DICT, half HTTP",
             "wide_dict": "of which DICT", "wide_http": "of which HTTP",
             "slow": "trickling a byte every 20 ms (alongside the wide phase)"}
    counts = {"64_connections": 64}
    for key, phase in r["phases"].items():
        clients = phase.get("clients", counts.get(key, ""))
        lines.append(f"| {names[key]} | {clients} | {rate(phase['per_second'])} | "
                     f"{phase['p50_ms']:.2f} | {phase['p99_ms']:.2f} | {phase['errors']} |")
    for key, how in COMPARISONS:
        if key not in r:
            continue
        c = r[key]
        lines += ["", f"DICT alone, {c['connections']} clients, the same lookups, {how}, "
                  f"{c['rounds']} rounds with the servers taking turns"
                  + ("; the rates and CPU columns are the medians of the rounds" +
                     (f" ({', '.join(per_round(c))})" if per_round(c) else "")
                     if any("by_round" in c[n] for n in c if isinstance(c[n], dict)) else "") + ":", "",
                  "| Server | requests/s | p50 ms | p99 ms | errors | server CPU µs a request "
                  "| client CPU µs a request |", "|---|---:|---:|---:|---:|---:|---:|"]
        for name in ["vokadic"] + [n for n in DICTD_FORMS if n in c]:
            p = c[name]
            label = "vokadic-server" if name == "vokadic" else DICTD_FORMS[name]
            lines.append(f"| {label} | {rate(p['per_second'])} | {p['p50_ms']:.2f} | "
                         f"{p['p99_ms']:.2f} | {p['errors']} | {micros(p.get('cpu_us_per_request'))} | "
                         f"{micros(p.get('client_cpu_us_per_request'))} |")
        sizes = [f"{'vokadic-server' if n == 'vokadic' else n} {c[n]['answer_bytes']:,.0f}"
                 for n in ["vokadic"] + list(DICTD_FORMS) if n in c and "answer_bytes" in c[n]]
        if sizes:
            lines += ["", "Bytes of an answer on average, its status lines included: " +
                      ", ".join(sizes) + "."]
        ceiling = client_ceiling(c, key, count_cpus(client_cpus))
        if ceiling:
            lines += ["", ceiling]
        if key == "dict_comparison" and check and not clients_agree(c, check):
            lines += ["", "**The two clients do not agree within 10 % here** (the targets' table "
                      "says by how much), so this run's held-open rates are not a measurement of "
                      "the servers alone: with other work on the machine, each client's and each "
                      "server's threads wait their turn for a CPU, and a client or server of a few "
                      "threads may lose more to that than one of 64. The targets' rows marked "
                      "\"from the second client\" use its figures."]
        if key == "dict_comparison" and check:
            lines += ["", "The same connections held open from the second client, "
                      "`bench/dict_load_check.c`, written apart to check the first (C, a blocking "
                      "thread for each of 64 connections, each read acknowledged at once; CPU "
                      "from `getrusage` and `/proc/PID/stat`), run by server_load just before or "
                      "just after its own turn on the same server (by round), so that both clients "
                      "meet the same load from the rest of the machine; "
                      f"{check[next(iter(check))]['rounds']} rounds, medians of the rounds:", "",
                      "| Server | requests/s | p50 ms | p99 ms | errors | server CPU µs a request "
                      "| client CPU µs a request |", "|---|---:|---:|---:|---:|---:|---:|"]
            for name in ("vokadic", "dictd"):
                if name not in check:
                    continue
                p = check[name]
                label = "vokadic-server" if name == "vokadic" else DICTD_FORMS[name]
                lines.append(f"| {label} | {rate(p['per_second'])} | {p['p50_ms']:.2f} | "
                             f"{p['p99_ms']:.2f} | {p['errors']} | {p['cpu_us_per_request']:.1f} | "
                             f"{p['client_cpu_us_per_request']:.1f} |")
    nginx = r.get("nginx_http")
    if nginx:
        lines += ["", "HTTP `/api/lookup?q=word&" + nginx["query"] + "` (the default page of 20 related "
                  f"phrases) against nginx serving the same answers: each of the {nginx['lookups']:,} "
                  "lookups asked of vokadic-server once and its body written to a file "
                  f"({nginx['answer_bytes']:,.0f} bytes on average), nginx "
                  "(`bench/nginx_http.py`: its own configuration, pid and logs in a temporary folder, "
                  "as many workers as the servers' CPUs, `sendfile`, `open_file_cache`, no access log) "
                  "on the servers' CPUs; both driven by `wrk` "
                  f"({nginx.get('wrk_threads', 2)} threads, kept-alive connections, "
                  f"{nginx['seconds']} s a turn, a Lua list of the paths in the same order) on the "
                  "clients' CPUs, the two taking turns; medians of the rounds (a miss is a 404 from "
                  "vokadic-server, a file from nginx):", "",
                  "| Connections | server | requests/s | server CPU µs a request | wrk CPU µs a request "
                  "| wrk's most of its CPUs in a round | socket errors |", "|---:|---|---:|---:|---:|---:|---:|"]
        for connections, f in nginx["figures"].items():
            for name in ("vokadic", "nginx"):
                p = f[name]
                label = "vokadic-server" if name == "vokadic" else "nginx, the answers as files"
                lines.append(f"| {connections} | {label} | {rate(p['per_second'])} | "
                             f"{p['cpu_us_per_request']:.1f} | {p['client_cpu_us_per_request']:.1f} | "
                             f"{share(p.get('client_cpu_share'))} | {p['errors']} |")
    rss = r["rss_kib"]
    lines += ["", f"Resident memory of the server: {rss['before'] / 1024:.1f} MiB after warming up, "
              f"{rss['after_64'] / 1024:.1f} MiB after the 64-connection phase, "
              f"{rss['after'] / 1024:.1f} MiB at the end."]
    pss = r.get("pss_kib")
    if pss:
        lines[-1] += (f" Its proportional share (PSS), where a page of a dictionary file that "
                      f"several engines map counts once: {pss['before'] / 1024:.1f}, "
                      f"{pss['after_64'] / 1024:.1f} and {pss['after'] / 1024:.1f} MiB; the "
                      "resident figure counts such a page once for each engine.")
    lines += ["", "| Target | measured | met |", "|---|---|---|"]
    for name, measured, met in targets(r, check):
        lines.append(f"| {name} | {measured} | {'yes' if met else '**no**'} |")
    single = e["search_words_per_second"]
    threaded = e["search_words_threaded_per_second"]
    narrow = r["phases"]["64_connections"]["per_second"]
    narrowCpu = r["phases"]["64_connections"].get("cpu_us_per_request")
    if narrowCpu is not None:
        alone = [f"{r[key]['vokadic']['cpu_us_per_request']:.0f} µs with {how}"
                 for key, how in COMPARISONS if key in r and "cpu_us_per_request" in r[key]["vokadic"]]
        lines += ["", "The server's CPU time (all its threads, user and system, from `/proc`) for each "
                  f"request answered: {narrowCpu:.0f} µs over 64 connections (DICT and HTTP)" +
                  (f"; HTTP alone, {r['phases']['http_64']['cpu_us_per_request']:.0f} µs, answers of "
                   f"{r['phases']['http_64'].get('answer_bytes', 0):,.0f} bytes on average"
                   if "http_64" in r["phases"] else "") +
                  (f"; DICT alone, {' and '.join(alone)}" if alone else "") + "."]
    lines += ["", "With as many network threads as engines (the default), each network thread holds "
              "an engine and makes its own requests' `SearchWords` calls between reading the request "
              "and writing the answer; the text is converted to GB2312 and the answer back to UTF-8, "
              "and into DICT text or JSON, on that same thread. Bare "
              "calls "
              "in a process with a second thread ran at "
              f"{rate(threaded)}/s, {threaded / single:.0%} of the single-thread rate (the "
              "library's record reads take no lock, only an atomic exchange a handle, so a second "
              "thread costs them little; on this shared machine either rate moves by a third "
              "between runs). Over 64 connections the "
              f"server reached {narrow / single:.0%} of the single-thread rate; how the server's "
              "time divides is in [server.md](server.md#load)."]
    if "dict_comparison" in r:
        lines += ["", "dictd serves the dictfmt export in two forms, both measured and each "
                  "comparison judged against the faster: as installed, a child process for "
                  "every connection (64 connections held open then use as many CPUs as the "
                  "machine has), and with `-d nofork`, every connection in its one process "
                  "(which spares a fork for each connection but serves them one after another). "
                  f"vokadic-server makes its engine calls on {engines} "
                  f"thread{'s' if engines != 1 else ''}. A connection for each lookup is how the "
                  "dict command uses a server: connect, banner, `CLIENT`, `DEFINE`, `QUIT`, "
                  "timed to the server's 221. dictd's answers leave in several writes without "
                  "TCP_NODELAY, so both load clients acknowledge every read at once "
                  "(TCP_QUICKACK); without that, each answer waited 40 ms for the client's "
                  "delayed acknowledgement and dictd looked 20 to 40 times slower than it is. "
                  "Over connections held open the first client is `bench/held_dict_client.cc`: "
                  "threads (`--client-threads`) each running an epoll loop over its share of the "
                  "connections, one request in flight on each, answers read 256 KiB at a time "
                  "(more threads than client CPUs: with two CPUs and a thread on each, 32 "
                  "connections stood still whenever one thread waited for its CPU, and the two "
                  "clients disagreed by 18 %; see server.md); a connection for "
                  "each lookup uses the Asio client of the other phases, an io_context for each "
                  "of its threads and its clients shared among them (threads sharing one "
                  "io_context took turns at its lock and woke each other for every completion). "
                  "The CPU columns are user and system time from `/proc` over each server's "
                  "phases, for dictd's forking form with its children's, read once they have "
                  "ended, and the client's own for the same phases. "
                  "vokadic's `DEFINE` shows the entry and its first 20 related phrases, the most "
                  "used first, and a line naming `MATCH vokadic phrases WORD` for the rest; "
                  "dictd's dictfmt entry holds the entry alone: the lookups are the same, the "
                  "answers are not (the bytes above)."]
    if before:
        lines += before_after(before, r, check)
    if command:
        lines += ["", "Command:", "", "```sh", command, "```"]
    lines.append(END)
    return "\n".join(lines) + "\n"


def before_after(before, after, check):
    """The same clients against the server built before related phrases
    were paged (--server of scripts/server-load.sh), beside this run."""
    old, old_check = before
    rows = []
    for label, key, field, form in [
            ("HTTP alone, requests/s", "http_64", "per_second", rate),
            ("HTTP alone, server CPU µs a request", "http_64", "cpu_us_per_request", "{:.1f}".format),
            ("HTTP alone, bytes of an answer", "http_64", "answer_bytes", rate)]:
        if key in old["phases"] and key in after["phases"]:
            rows.append((label, form(old["phases"][key][field]), form(after["phases"][key][field])))
    held_old, held_new = old.get("dict_comparison", {}), after.get("dict_comparison", {})
    if "vokadic" in held_old and "vokadic" in held_new:
        for label, field, form in [("requests/s", "per_second", rate),
                                   ("server CPU µs a request", "cpu_us_per_request", "{:.1f}".format),
                                   ("bytes of an answer", "answer_bytes", rate)]:
            if field in held_old["vokadic"] and field in held_new["vokadic"]:
                rows.append((f"DICT held open, first client, {label}", form(held_old["vokadic"][field]),
                             form(held_new["vokadic"][field])))
    if "vokadic" in old_check and "vokadic" in check:
        for label, field, form in [("requests/s", "per_second", rate),
                                   ("server CPU µs a request", "cpu_us_per_request", "{:.1f}".format)]:
            rows.append((f"DICT held open, second client, {label}", form(old_check["vokadic"][field]),
                         form(check["vokadic"][field])))
    if not rows:
        return []
    lines = ["", "vokadic-server before and after the change (a server built from the commit "
             "before it), the same clients, lookups and CPU sets, from a run of its own "
             "(`scripts/server-load.sh --server PROGRAM`):", "",
             "| | before | after |", "|---|---:|---:|"]
    lines += [f"| {a} | {b} | {c} |" for a, b, c in rows]
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("result")
    parser.add_argument("--dict", default="")
    parser.add_argument("--engines", type=int, default=1,
                        help="the server's engines, as its log says")
    parser.add_argument("--check", help="the second client's figures, one JSON object a line")
    parser.add_argument("--server-cpus", default="")
    parser.add_argument("--client-cpus", default="")
    parser.add_argument("--load", action="append", default=[],
                        help="the load average before and after (given twice)")
    parser.add_argument("--before", help="result.json of a run against the server before a change")
    parser.add_argument("--before-check", help="that run's check.json")
    parser.add_argument("--nginx", help="bench/nginx_http.py's figures")
    parser.add_argument("--command", default="", help="how the run was made, for the report")
    parser.add_argument("--report")
    args = parser.parse_args()
    with open(args.result, encoding="utf-8") as f:
        r = json.load(f)
    round_medians(r)
    if args.nginx and os.path.exists(args.nginx):
        with open(args.nginx, encoding="utf-8") as f:
            r["nginx_http"] = json.load(f)
    def read_check(path):
        if not path:
            return {}
        with open(path, encoding="utf-8") as f:
            return check_figures([json.loads(line) for line in f if line.strip()])

    # The second client's rounds, from its own file or as server_load ran
    # them beside its own.
    check = read_check(args.check) or check_figures(r.get("check", []))
    before = None
    if args.before:
        with open(args.before, encoding="utf-8") as f:
            old = json.load(f)
        before = (old, read_check(args.before_check) or check_figures(old.get("check", [])))
    every = f"0-{(os.cpu_count() or 1) - 1}"
    cpus = (args.server_cpus or every, args.client_cpus or every)
    text = section(r, os.path.basename(os.path.normpath(args.dict)) or args.dict, args.engines,
                   check, cpus, args.load or ["not read"], before, args.command)
    print(text)
    if args.report:
        old = open(args.report, encoding="utf-8").read() if os.path.exists(args.report) else ""
        if BEGIN in old and END in old:
            new = old[:old.index(BEGIN)] + text + old[old.index(END) + len(END) + 1:]
        else:
            new = old.rstrip("\n") + "\n\n" + text
        with open(args.report, "w", encoding="utf-8") as f:
            f.write(new)
        print(f"server-load: figures written to {args.report}")
    failed = [name for name, _, met in targets(r, check) if not met and name == "errors: 0"]
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
