#!/usr/bin/env python3
"""Writes docs/benchmarks.md from one run of scripts/benchmarks.sh.

Inputs: dictionary_bench's JSON (Google Benchmark, repetitions with
aggregates), compare_tools.py's JSON of the whole-process runs side by
side, and the dictionary's REPORT.txt. Every figure in the report comes
from these files; the targets are judged here.
"""

import argparse
import json
import os
import platform
import re
import subprocess
import sys

# The targets, as the project set them.
TOKENS_FASTER = 2.0          # running text with misses, against sdcv's best form
HITS_FASTER = 3.0            # its hits alone
MISSES_FASTER = 1.0          # its misses alone: no slower
FRESH_FASTER = 1.0           # one lookup in a fresh process: no slower
TRANSLATION_US = 3.0         # in-process word translation, warm files
MISS_WITH_SUGGESTIONS_US = 50.0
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


def fmt_us(us):
    return f"{us / 1000:.2f} ms" if us >= 1000 else f"{us:.2f} us"


def faster(ratio):
    """vokadic's time over a peer's, said the way round it is."""
    return f"{1 / ratio:.2f}x faster" if ratio <= 1 else f"{ratio:.2f}x slower"


def spread(r):
    """The median ratio with its quartiles and range, all said the same way round."""
    if r["median"] <= 1:
        word, span = "faster", [1 / r[k] for k in ("q3", "q1", "max", "min")]
    else:
        word, span = "slower", [r[k] for k in ("q1", "q3", "min", "max")]
    return (f"{faster(r['median'])} (quartiles {span[0]:.2f}-{span[1]:.2f}x {word}, "
            f"range {span[2]:.2f}-{span[3]:.2f}x {word})")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--gbench", required=True)
    parser.add_argument("--compare", required=True, help="compare_tools.py's JSON")
    parser.add_argument("--dictionary-report")
    parser.add_argument("--wine", help="windows_lookups.exe's JSON line, under Wine")
    parser.add_argument("--tokens-source", required=True, help="where the tokens came from")
    parser.add_argument("--command", required=True, help="the command that made the run")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args(argv)

    rows, context = medians(args.gbench)
    with open(args.compare, encoding="utf-8") as data:
        compare = json.load(data)
    cases = {c["key"]: c for c in compare["cases"]}
    mine = [n for n in compare["how"] if n.startswith("vokadic")]

    def labelled(prefix):
        """The rows of one benchmark, in the order of their arguments."""
        found = [(name, row) for name, row in rows.items()
                 if name.startswith(prefix + "/") and "label" in row]
        key = lambda item: [int(x) for x in re.findall(r"/(\d+)", item[0])]
        return [row for _, row in sorted(found, key=key)]

    translate = labelled("BM_TranslateBy")
    floors = {row["label"]: row for row in labelled("BM_FloorOfTranslation")}
    host = labelled("BM_HostLookup")
    index_load = labelled("BM_LoadHeadwordIndex")
    lock = rows.get("BM_EngineLockUncontended")
    attach, plain = rows.get("BM_Attach"), rows.get("BM_PlainReadOfTableFiles")
    memory = next((r for n, r in rows.items() if n.startswith("BM_MemoryAfterAttach")), None)
    fill = rows.get("BM_FillLargestFirstLetterGroup")

    failed = sorted({f"{name}: {row['error_message']}" for name, row in rows.items()
                     if row.get("error_occurred")})
    out = []
    add = out.append
    add("# Benchmarks")
    add("")
    add("Written by `bench/write_report.py` from one run of `scripts/benchmarks.sh` on the "
        "full open dictionary (`scripts/open-dictionary.sh`, docs/open-dictionary.md). "
        f"Whole-process figures: every tool run once per round, the tools taking turns run by "
        f"run, {compare['rounds']} rounds per list ({compare['fresh_rounds']} for the single "
        "lookup) after one warm-up round; a ratio is the median of the per-round ratios "
        "of vokadic's time to the peer's, with its quartiles and range. In-process figures: "
        "Google Benchmark medians of 5 repetitions run in random order.")
    add("")

    if failed:
        add("**Benchmarks that did not run:** " + "; ".join(failed) + ".")
        add("")

    # Targets first.
    add("## Targets")
    add("")
    add("Judged for both ways of running vokadic against the faster form of each peer "
        "(sdcv's faster invocation by median; see below).")
    add("")
    add("| Target | Measured | Verdict |")
    add("|---|---|---|")

    def peer_target(key, peer, want, what):
        case = cases.get(key)
        if not case or peer not in case["best"]:
            return
        best = case["best"][peer]
        parts, ok = [], True
        for m in mine:
            r = case["ratios"][f"{m} / {best}"]
            ok = ok and 1 / r["median"] >= want
            parts.append(f"{m}: {faster(r['median'])}")
        goal = f"at least {want:g}x faster than" if want > 1 else "no slower than"
        add(f"| {what}: vokadic {goal} {peer} ({best}) | {'; '.join(parts)} | {verdict(ok)} |")

    tokens = cases.get("tokens", {}).get("lookups", 0)
    peer_target("tokens", "sdcv", TOKENS_FASTER, f"{tokens:,} running-text tokens with misses")
    peer_target("hits", "sdcv", HITS_FASTER, "the hits alone")
    peer_target("misses", "sdcv", MISSES_FASTER, "the misses alone")
    peer_target("fresh", "sdcv", FRESH_FASTER, "one lookup in a fresh process")
    words = [r for r in translate if r["label"].startswith("word") and r["label"].endswith("mapping")]
    if words:
        worst = max(words, key=lambda r: r["real_us"])
        add(f"| in-process word translation at most {TRANSLATION_US:g} us (warm files) | "
            f"slowest word case {worst['real_us']:.2f} us ({worst['label']}) | "
            f"{verdict(worst['real_us'] <= TRANSLATION_US)} |")
    # A repeated miss is answered from the cache: the target is the ranking's.
    misses = [r for r in host if "miss" in r["label"] and "cached" not in r["label"]]
    if misses:
        worst = max(misses, key=lambda r: r["real_us"])
        add(f"| a miss with its suggestions at most {MISS_WITH_SUGGESTIONS_US:g} us (in the "
            f"host's own process) | slowest {fmt_us(worst['real_us'])} ({worst['label']}) | "
            f"{verdict(worst['real_us'] <= MISS_WITH_SUGGESTIONS_US)} |")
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

    add("## Side by side, whole process")
    add("")
    add(f"The lists: **tokens**, the first {tokens:,} word tokens (runs of letters with the apostrophes inside them, in running "
        f"order, capitals and inflections as they stand) of {args.tokens_source}, a text "
        "that no step of the dictionary's import looks at "
        "(`bench/running_text.py`); **hits** and **misses**, the same tokens split by "
        "whether vokadic answers them (in their order, repeats kept; the same lists for "
        "every tool); **headwords**, keys the dictionary holds (English headwords, phrases "
        "and Chinese words drawn from it, `bench/lookup_list.py`); **fresh**, one lookup "
        "in a fresh process. Every tool reads the same dictionary: vokadic's own files; "
        "the StarDict export of `tools/export/export_stardict.py` for sdcv; dictfmt's "
        "files from `tools/export/export_dictfmt.py`, served by a private dictd on "
        "127.0.0.1, for dict. Wall time of the whole process, output to /dev/null; "
        "beside it the processor time (user + system) the process used, its median over "
        "the rounds: vokadic ranks the suggestions of a batch's misses on up to four worker "
        "threads while it goes on with the lookups (docs/cli.md), which buys wall time with "
        "processor time. dict's processor time is the client's alone; dictd's work is not "
        "in it.")
    add("")
    add("How each tool was run:")
    add("")
    for name, how in compare["how"].items():
        add(f"- **{name}**: {how}.")
    add("")
    add("Why these are the peers' best forms: sdcv with `-n` and the words as arguments "
        "looks them all up in one process without its interactive loop, and is measured "
        "beside its standard-input form; the faster of the two is the one the targets use. "
        "`-e` (exact search) is what a lookup tool needs and spares sdcv its fuzzy search "
        "on every miss; `-x -2 DIR -u vokadic` keeps other dictionaries out. dict gets all "
        f"words on one command line with a `--pipesize` large enough to send them at once "
        "(the default of 256 bytes makes it wait for answers every few words), and `-C` "
        "so that it does not ask the server for corrections of a miss. Neither peer has "
        "word-form rules, so each answers fewer tokens (the Answered column): the work is "
        "not the same, and the figures are for the same input, not the same answers.")
    add("")
    for key in ("tokens", "hits", "misses", "headwords", "fresh"):
        case = cases.get(key)
        if not case:
            continue
        add(f"### {key}: {case['title']} ({case['lookups']:,} lookups, {case['rounds']} rounds)")
        add("")
        add("| Tool | Median | Min | Max | CPU (user+sys) | Answered |")
        add("|---|---|---|---|---|---|")
        for name, t in case["tools"].items():
            add(f"| {name} | {t['median_s'] * 1000:.1f} ms | {t['min_s'] * 1000:.1f} ms | "
                f"{t['max_s'] * 1000:.1f} ms | {t['cpu_median_s'] * 1000:.1f} ms | "
                f"{case['answered'][name]:,} |")
        add("")
        fresh = cases.get("fresh")
        if fresh and key != "fresh" and case["lookups"]:
            beyond = ", ".join(
                f"{n} {1e6 * (t['median_s'] - fresh['tools'][n]['median_s']) / case['lookups']:.1f} us"
                for n, t in case["tools"].items())
            add(f"A lookup beyond what starting the tool costs (median time less the fresh "
                f"process's, over the lookups): {beyond}.")
            add("")
        add("| vokadic against | " + " | ".join(mine) + " |")
        add("|---|" + "---|" * len(mine))
        for peer in case["tools"]:
            if peer in mine:
                continue
            add(f"| {peer} | " + " | ".join(spread(case["ratios"][f"{m} / {peer}"]) for m in mine)
                + " |")
        add("")

    add("## In process: translations, their record reads, and the floor")
    add("")
    add("The POSIX library holds its twelve data files open from load to unload. "
        "`BM_TranslateBy` times a translation (`SearchWords`, mode 0) with the held files "
        "read each way: **mapping**, a copy from a read-only mapping of the file (the way "
        "the library reads), and **pread**, one `pread` a record on the held descriptor. "
        "`BM_FloorOfTranslation` records the record reads one real request makes and "
        "replays exactly those reads alone, timed in turn within every iteration, as one "
        "open/lseek/read/close each (what every record cost when the files were opened "
        "for each read, as the Windows DLL still does) and as one pread each on "
        "descriptors opened beforehand: what the request would cost with no engine work.")
    add("")
    add("| Request | Record reads | Mapping | pread | Floor: open/seek/read/close | "
        "Floor: pread | Bytes read |")
    add("|---|---|---|---|---|---|---|")
    by_case = {}
    for row in translate:
        name, _, method = row["label"].rpartition(" / ")
        by_case.setdefault(name, {})[method] = row
    for name, methods in by_case.items():
        floor = floors.get(name, {})
        mapped, pread = methods.get("mapping"), methods.get("pread")
        add(f"| {name} | {(mapped or pread or {}).get('record_reads', 0):.0f} | "
            f"{mapped['real_us']:.2f} us | {pread['real_us']:.2f} us | "
            f"{floor.get('open_seek_read_close_us', float('nan')):.2f} us | "
            f"{floor.get('pread_us', float('nan')):.2f} us | {floor.get('bytes', 0):.0f} |")
    add("")
    if lock:
        add(f"The lock every call takes (`BM_EngineLockUncontended`, one lock and unlock with "
            f"no other thread about): {lock['real_us'] * 1000:.1f} ns.")
        add("")
    if host:
        add("The host's lookups in its own process (`BM_HostLookup`: UTF-8 in, the call, "
            "the answer decoded; for a miss the suggestions, ranked from the headword index "
            "read once before timing):")
        add("")
        add("| Lookup | Median | Suggestions |")
        add("|---|---|---|")
        for row in host:
            add(f"| {row['label']} | {fmt_us(row['real_us'])} | {row.get('suggestions', 0):.0f} |")
        add("")
        add("A miss costs the host what a hit does, plus: once, on its first miss, reading the "
            "headword index (`text/headwords/headword_index.*`): mapped from the cache file the "
            "host keeps under `$XDG_CACHE_HOME/vokadic` (docs/cli.md), or, the first time a "
            "dictionary is used or after it changes, built from the two table files read whole "
            "(each length's keys sorted) and written to that file; the headwords that begin with "
            "a Han character are read only when a Chinese lookup or a list first needs them, from "
            "a cache file of their own. Then, for each miss, ranking "
            "the suggestions (`text/suggest/suggestions.*`): the keys of a near length whose "
            "letter counts differ from the word's little enough to be in reach are measured by "
            "the weighted edit distance. A word of five letters or more may be two edits from a "
            "key, so every key of a near length is looked at, unless five within one edit turn "
            "up first; when none is near, the headwords sharing its longest beginning are "
            "listed instead. The host keeps the suggestions of its last "
            "misses (`text/suggest/suggestion_cache.*`, at most 1,024 of them in 256 KiB, by "
            "folded word and dictionary stack), so a miss seen again is not ranked again; every "
            "row above but the cached one times a miss ranked anew.")
        add("")
    if index_load:
        add("| Headword index read (`BM_LoadHeadwordIndex`) | Median |")
        add("|---|---|")
        for row in index_load:
            add(f"| {row['label']} | {fmt_us(row['real_us'])} |")
        add("")

    if args.wine and os.path.isfile(args.wine):
        with open(args.wine, encoding="utf-8") as data:
            wine = json.load(data)
        add("## The Windows DLL under Wine (for information)")
        add("")
        add("`bench/windows_lookups.c`, a Windows host program cross-built with the DLL, "
            "loads `vokadic.dll` beside the same dictionary and translates every token "
            f"of the running text, {wine['rounds']} rounds, under Wine on this machine. "
            "The DLL opens, seeks, reads and closes a data file for every record (see "
            "docs/windows.md), each a round trip to the Wine server here; Windows itself "
            "is not measured.")
        add("")
        add("| Lookups | Answered | Median a lookup | Fastest round | Slowest round |")
        add("|---|---|---|---|---|")
        add(f"| {wine['lookups']:,} | {wine['answered']:,} | {wine['median_us']:.1f} us | "
            f"{wine['min_us']:.1f} us | {wine['max_us']:.1f} us |")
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
            add(f"| {name} | {fmt_us(row['real_us'])} | {note} |")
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
    add("## Command")
    add("")
    add("```sh")
    add(relative(args.command))
    add("```")
    add("")
    add("It builds the dictionary if needed, builds `build-bench/` in Release with "
        "`-DVOKADIC_BUILD_BENCH=ON`, installs the host with its library into a private "
        "prefix beside a copy of the data, exports the peers' files, starts dictd on "
        "loopback, runs `bench/compare_tools.py` and `dictionary_bench`, and writes this "
        "file.")
    add("")

    out.extend(kept_sections(args.output))
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, "w", encoding="utf-8") as report:
        report.write("\n".join(out))
    return 0


KEPT_SECTION = re.compile(r"<!-- ([\w-]+):begin -->.*?<!-- \1:end -->", re.S)


def kept_sections(path):
    """Sections that other scripts write into the report between their own
    markers (<!-- NAME:begin --> ... <!-- NAME:end -->): kept as they are."""
    try:
        with open(path, encoding="utf-8") as old:
            text = old.read()
    except OSError:
        return []
    sections = []
    for match in KEPT_SECTION.finditer(text):
        sections += [match.group(0), ""]
    return sections


if __name__ == "__main__":
    sys.exit(main())
