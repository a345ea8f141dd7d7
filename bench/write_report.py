#!/usr/bin/env python3
"""Writes docs/benchmarks.md from one run of scripts/benchmarks.sh.

Inputs: dictionary_bench's JSON (Google Benchmark, repetitions with
aggregates), hyperfine's JSON exports of the whole-process runs, the counts
of answered lookups per tool, and the dictionary's REPORT.txt. Every figure
in the report comes from these files; the targets are judged here.
"""

import argparse
import json
import os
import platform
import re
import subprocess
import sys

# The targets, as the project set them.
TRANSLATION_OVER_FLOOR = 1.3
ATTACH_OVER_PLAIN_READ = 2.0
MEMORY_OVER_BODIES_PCT = 10.0
FILL_MILLISECONDS = 20.0

ROOT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def medians(path):
    """run_name -> the median row of each benchmark, times in microseconds."""
    with open(path, encoding="utf-8") as data:
        report = json.load(data)
    rows = {}
    for row in report["benchmarks"]:
        if row.get("run_type") == "aggregate" and row.get("aggregate_name") != "median":
            continue
        name = row.get("run_name", row["name"])
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[row.get("time_unit", "ns")]
        row = dict(row, real_us=row["real_time"] * scale)
        rows[name] = row
    return rows, report.get("context", {})


def hyperfine_results(paths):
    results = []
    for path in paths:
        with open(path, encoding="utf-8") as data:
            results.extend(json.load(data)["results"])
    return results


def verdict(ok):
    return "met" if ok else "**missed**"


def relative(text):
    return text.replace(ROOT + "/", "").replace(ROOT, ".")


def run(command):
    try:
        return subprocess.run(command, capture_output=True, text=True, check=False,
                              timeout=10).stdout.strip()
    except (OSError, subprocess.TimeoutExpired):
        return ""


def machine(context):
    cpu = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as info:
            for line in info:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = ""
    try:
        with open("/proc/meminfo", encoding="utf-8") as info:
            kib = int(info.readline().split()[1])
            memory = f"{kib / 1024 / 1024:.1f} GiB"
    except (OSError, ValueError, IndexError):
        pass
    system = ""
    try:
        with open("/etc/os-release", encoding="utf-8") as release:
            for line in release:
                if line.startswith("PRETTY_NAME="):
                    system = line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    versions = {
        "compiler": run(["c++", "--version"]).split("\n")[0],
        "sdcv": run(["sdcv", "--version"]).split("\n")[0],
        "dictd": run(["dictd", "--version"]).split("\n")[0],
        "dict": run(["dict", "--version"]).split("\n")[0],
        "hyperfine": run(["hyperfine", "--version"]),
    }
    lines = [
        f"- CPU: {cpu or 'unknown'}, {context.get('num_cpus', os.cpu_count())} cores "
        f"({context.get('mhz_per_cpu', '?')} MHz); memory {memory or 'unknown'}",
        f"- System: {system or platform.system()}, kernel {platform.release()}",
        f"- Load average when Google Benchmark started: "
        f"{', '.join(f'{x:.2f}' for x in context.get('load_avg', [])) or 'unknown'}",
    ]
    lines += [f"- {name}: {version}" for name, version in versions.items() if version]
    return lines


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--gbench", required=True)
    parser.add_argument("--hyperfine", action="append", required=True)
    parser.add_argument("--found", required=True)
    parser.add_argument("--dictionary-report")
    parser.add_argument("--command", required=True, help="the command that made the run")
    parser.add_argument("--peer-command", action="append", default=[],
                        help="NAME=COMMAND shown under 'Commands'")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args(argv)

    rows, context = medians(args.gbench)
    processes = hyperfine_results(args.hyperfine)
    with open(args.found, encoding="utf-8") as data:
        found = json.load(data)

    out = []
    add = out.append
    add("# Benchmarks")
    add("")
    add("Written by `bench/write_report.py` from one run of `scripts/benchmarks.sh` on the "
        "full open dictionary (`scripts/open-dictionary.sh`, docs/open-dictionary.md). "
        "Google Benchmark figures are medians of 5 repetitions run in random order; "
        "whole-process figures are hyperfine means.")
    add("")

    # Targets first.
    def case(prefix, i):
        # Manual-time benchmarks carry a "/manual_time" suffix in their names.
        return next((row for name, row in rows.items()
                     if name == f"{prefix}/{i}" or name.startswith(f"{prefix}/{i}/")), None)

    translate = [(case("BM_Translate", i), case("BM_TranslateAgainstFloor", i))
                 for i in range(32)]
    translate = [(t, f) for t, f in translate if t and f]
    worst = max((f["ratio"] for _, f in translate), default=float("nan"))
    by_name = {r["command"]: r for r in processes}
    ours = by_name.get("vokadic")
    peers = [r for r in processes if r["command"] != "vokadic"]
    attach, plain = rows.get("BM_Attach"), rows.get("BM_PlainReadOfTableFiles")
    memory = next((r for n, r in rows.items() if n.startswith("BM_MemoryAfterAttach")), None)
    fill = rows.get("BM_FillLargestFirstLetterGroup")

    add("## Targets")
    add("")
    add("| Target | Measured | Verdict |")
    add("|---|---|---|")
    if translate:
        add(f"| a translation costs at most {TRANSLATION_OVER_FLOOR}x the floor of its file "
            f"calls | worst case {worst:.2f}x | {verdict(worst <= TRANSLATION_OVER_FLOOR)} |")
    if ours and peers:
        for peer in peers:
            add(f"| {found['lookups']:,} lookups through `vokadic` faster than {peer['command']} "
                f"| {ours['mean']:.3f} s against {peer['mean']:.3f} s "
                f"({peer['mean'] / ours['mean']:.2f}x faster) | {verdict(ours['mean'] < peer['mean'])} |")
    if attach and plain:
        ratio = attach["real_us"] / plain["real_us"]
        add(f"| attach at most {ATTACH_OVER_PLAIN_READ:.0f}x a plain read of the two table files "
            f"| {attach['real_us']:.0f} us against {plain['real_us']:.0f} us ({ratio:.2f}x) "
            f"| {verdict(ratio <= ATTACH_OVER_PLAIN_READ)} |")
    if memory:
        over = memory["heap_over_bodies_pct"]
        add(f"| memory after attach: the two bodies + at most {MEMORY_OVER_BODIES_PCT:.0f}% "
            f"| {memory['heap_added_bytes']:,.0f} bytes of heap for {memory['bodies_bytes']:,.0f} "
            f"bytes of bodies (+{over:.2f}%) | {verdict(over <= MEMORY_OVER_BODIES_PCT)} |")
    if fill:
        add(f"| fill of the largest first-letter group under {FILL_MILLISECONDS:.0f} ms "
            f"| {fill['real_us'] / 1000:.2f} ms for {fill.get('entries', 0):,.0f} headwords "
            f"{fill.get('label', '')} | {verdict(fill['real_us'] / 1000 < FILL_MILLISECONDS)} |")
    add("")

    add(f"## Side by side: {found['lookups']:,} lookups, one process each")
    add("")
    add("The same lookups (English headwords, phrases and Chinese words drawn from the "
        "dictionary, `bench/lookup_list.py`) through each tool, on the same dictionary: "
        "vokadic's own files; the StarDict export of `tools/export/export_stardict.py` for "
        "sdcv; dictfmt's files from `tools/export/export_dictfmt.py`, served by dictd on "
        "127.0.0.1, for the dict client (all lookups over one connection). Whole-process "
        "time, output discarded.")
    add("")
    add("| Tool | Mean | +/- | Min | User | System | Runs | Answered | vokadic against it |")
    add("|---|---|---|---|---|---|---|---|---|")
    for result in processes:
        name = result["command"]
        ratio = (result["mean"] / ours["mean"]) if ours else float("nan")
        against = "-" if name == "vokadic" else f"{ratio:.2f}x faster" if ratio >= 1 \
            else f"{1 / ratio:.2f}x slower"
        add(f"| {name} | {result['mean']:.3f} s | {result['stddev'] or 0:.3f} s | "
            f"{result['min']:.3f} s | {result['user']:.3f} s | {result['system']:.3f} s | "
            f"{len(result['times'])} | "
            f"{found.get(name.split('+')[0], '?'):,} | {against} |")
    add("")
    add("User and System are the processor time of the measured command and its children "
        "(for dict+dictd the client only: the server runs on its own); the rest of the "
        "wall time is waiting, for dict mostly on the loopback connection.")
    add("")

    add("## Translations against the floor of their file calls")
    add("")
    add("A translation reads its records with one open, seek, read and close each, by "
        "design. `BM_TranslateAgainstFloor` records the file calls one real request makes, "
        "then times, in turn within every iteration, the request and a replay of exactly "
        "those calls alone over the same files: what the request would cost with no engine "
        "work at all. `BM_Translate` is the request timed by itself.")
    add("")
    add("| Request | Translation | Floor | Ratio | Alone (BM_Translate) | Opens | Bytes read |")
    add("|---|---|---|---|---|---|---|")
    for t, f in translate:
        add(f"| {t.get('label', t['run_name'])} | {f['translation_us']:.1f} us "
            f"| {f['floor_us']:.1f} us | {f['ratio']:.2f}x | {t['real_us']:.1f} us "
            f"| {f.get('opens', 0):.0f} | {f.get('bytes', 0):.0f} |")
    add("")

    add("## Attach, memory, browsing")
    add("")
    add("| Benchmark | Median | Notes |")
    add("|---|---|---|")
    notes = {
        "BM_Attach": "three GroupTables, both bodies read and descrambled, then freed",
        "BM_PlainReadOfTableFiles": "both table files read whole into blocks of their size",
        "BM_DescrambleResidentBodies": "the descrambling alone, both bodies",
        "BM_FillLargestFirstLetterGroup": "list rebuilt with the whole group",
        "BM_PageOnReusedList": "21 headwords around a word, list reused",
    }
    for name, note in notes.items():
        row = rows.get(name)
        if row:
            shown = f"{row['real_us'] / 1000:.2f} ms" if row["real_us"] >= 1000 \
                else f"{row['real_us']:.1f} us"
            add(f"| {name} | {shown} | {note} |")
    if memory:
        add(f"| BM_MemoryAfterAttach | - | heap +{memory['heap_added_bytes']:,.0f} bytes for "
            f"bodies of {memory['bodies_bytes']:,.0f} bytes; peak resident size of the whole "
            f"benchmark process {memory['peak_resident_bytes']:,.0f} bytes |")
    add("")

    if args.dictionary_report and os.path.isfile(args.dictionary_report):
        add("## The dictionary")
        add("")
        add("```")
        with open(args.dictionary_report, encoding="utf-8") as text:
            add(relative(text.read().rstrip()))
        add("```")
        add("")

    add("## Machine")
    add("")
    out.extend(machine(context))
    add("")
    add("## Commands")
    add("")
    add("```sh")
    add(relative(args.command))
    add("```")
    add("")
    add("It builds the dictionary if needed, builds `build-bench/` in Release with "
        "`-DVOKADIC_BUILD_BENCH=ON`, exports the peers' files, starts dictd on loopback, "
        "and runs:")
    add("")
    add("```sh")
    for item in args.peer_command:
        name, _, command = item.partition("=")
        add(f"# {name}")
        add(relative(re.sub(r"\s+", " ", command)))
    add("VOKADIC_DICT=out/open-dictionary build-bench/bin/dictionary_bench "
        "--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true")
    add("```")
    add("")

    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, "w", encoding="utf-8") as report:
        report.write("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
