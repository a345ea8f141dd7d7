#!/usr/bin/env bash
# Measures vokadic on the full open dictionary and writes docs/benchmarks.md:
# the Google Benchmark programs (attach, memory, translations against the
# floor of their file calls, the largest fill, a reused page), and one run
# of 10,000 lookups side by side through vokadic, sdcv (on the same
# dictionary exported to StarDict by tools/export) and dictd with dictfmt
# (served on 127.0.0.1 by a private dictd that this script starts and stops).
#
#   scripts/benchmarks.sh [--dict DIR] [--work DIR] [--build DIR]
#                         [--lookups N] [--runs N] [--dict-runs N] [--port N]
#                         [--report FILE] [--no-install]
#
# The dictionary is built first (scripts/open-dictionary.sh) when DIR holds
# none.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dict=$root/out/open-dictionary
work=$root/out/benchmarks
build=$root/build-bench
report=$root/docs/benchmarks.md
lookups=10000
runs=10
dict_runs=3
port=26628
install=1
# Debian packages of the comparison, beyond what the build needs.
apt_packages=(sdcv dictd dictfmt dict hyperfine)

usage() { sed -n '2,15s/^# \{0,1\}//p' "$0"; exit "${1:-0}"; }
while (($#)); do
  case $1 in
    --dict) dict=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --lookups) lookups=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --dict-runs) dict_runs=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --report) report=$2; shift 2 ;;
    --no-install) install=0; shift ;;
    -h|--help) usage 0 ;;
    *) echo "benchmarks: unknown argument $1" >&2; usage 2 >&2 ;;
  esac
done
dict=$(realpath -m "$dict"); work=$(realpath -m "$work"); build=$(realpath -m "$build")
report=$(realpath -m "$report")
mkdir -p "$work/logs"

script=benchmarks
steps=6
# shellcheck source=lib/steps.sh
. "$root/scripts/lib/steps.sh"

# ---------------------------------------------------------------------------
step 1 "packages and the dictionary"
if ((install)); then install_missing "${apt_packages[@]}"; fi
if [ ! -f "$dict/VOKADICS.DAT" ]; then
  install_flag=(); ((install)) || install_flag=(--no-install)
  "$root/scripts/open-dictionary.sh" --out "$dict" "${install_flag[@]}"
fi
echo "  dictionary: $dict"

# ---------------------------------------------------------------------------
step 2 "Release build with the benchmarks (${build#"$root"/})"
logged cmake-configure cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVOKADIC_BUILD_TESTS=OFF -DVOKADIC_BUILD_BENCH=ON
logged cmake-build cmake --build "$build" -j "$(nproc)" --target dictionary_bench \
  vokadic-dump all
bin=$build/bin

# ---------------------------------------------------------------------------
step 3 "the same dictionary for the peers"
dump=$work/dictionary.vokadic
"$bin/vokadic-dump" "$dict" -o "$dump"
python3 "$root/tools/export/export_stardict.py" "$dump" "$work/stardict" --name vokadic \
  --description "vokadic open dictionary (CC-CEDICT, WordNet 3.0)" | sed 's/^/  /'
python3 "$root/tools/export/export_dictfmt.py" "$dump" "$work/dictfmt.txt" | sed 's/^/  /'
mkdir -p "$work/dictd"
dictfmt -c5 --utf8 --allchars --quiet -s "vokadic open dictionary" -u "local build" \
  "$work/dictd/vokadic" <"$work/dictfmt.txt"
echo "  dictfmt: $work/dictd/vokadic.index, .dict"
list=$work/lookups.txt
python3 "$root/bench/lookup_list.py" "$dump" "$list" --count "$lookups" | sed 's/^/  /'

# sdcv keeps its settings and caches under HOME; a private one keeps other
# dictionaries out of the run.
sdcv_home=$work/sdcv-home
mkdir -p "$sdcv_home"
sdcv_cmd="env HOME=$sdcv_home sdcv -e -x -2 $work/stardict -u vokadic -0 -1"

# ---------------------------------------------------------------------------
step 4 "dictd on 127.0.0.1:$port"
# dictd drops its privileges: its files must be readable by all.
chmod -R a+rX "$work/dictd"
cat >"$work/dictd/dictd.conf" <<EOF
global {
  listen_to 127.0.0.1
  port $port
  # One client sends every lookup over one connection.
  limit_queries 0
}
database vokadic {
  data  $work/dictd/vokadic.dict
  index $work/dictd/vokadic.index
}
EOF
dictd -c "$work/dictd/dictd.conf" -d nodetach --locale C.UTF-8 >"$work/logs/dictd.log" 2>&1 &
dictd_pid=$!
stop_dictd() { kill "$dictd_pid" 2>/dev/null || true; wait "$dictd_pid" 2>/dev/null || true; }
trap stop_dictd EXIT
for _ in $(seq 50); do
  dict -h 127.0.0.1 -p "$port" -D >/dev/null 2>&1 && break
  kill -0 "$dictd_pid" 2>/dev/null || { cat "$work/logs/dictd.log" >&2; exit 1; }
  sleep 0.2
done
dict -h 127.0.0.1 -p "$port" -D >/dev/null || { echo "benchmarks: dictd did not answer" >&2; exit 1; }
echo "  dictd pid $dictd_pid"
# All lookups as one dict command line: one connection, one process.
dict_cmd="xargs -d '\\n' -s 1000000 -x -a $list dict -h 127.0.0.1 -p $port -d vokadic -C"
# --whole: each line is one lookup, as sdcv and dict take it (without it a
# line's first word is translated in the context of the rest).
vokadic_cmd="$bin/vokadic --dict $dict --whole"

# ---------------------------------------------------------------------------
step 5 "$lookups lookups per process: vokadic, sdcv, dict+dictd (hyperfine)"
# How many lookups each answered: the work must be the same.
found=$work/found.json
vokadic_found=$($vokadic_cmd --json <"$list" | grep -c '"found":true' || true)
sdcv_found=$($sdcv_cmd <"$list" 2>/dev/null | grep -c '^Found ' || true)
dict_found=$(eval "$dict_cmd" 2>/dev/null | grep -c 'definitions\{0,1\} found' || true)
printf '{"lookups": %d, "vokadic": %d, "sdcv": %d, "dict": %d}\n' \
  "$lookups" "$vokadic_found" "$sdcv_found" "$dict_found" >"$found"
echo "  answered: vokadic $vokadic_found, sdcv $sdcv_found, dict $dict_found of $lookups"
hyperfine --warmup 2 --runs "$runs" --style basic --export-json "$work/hyperfine-local.json" \
  -n vokadic "$vokadic_cmd <$list" -n sdcv "$sdcv_cmd <$list" \
  >"$work/logs/hyperfine-local.log" 2>&1 || { cat "$work/logs/hyperfine-local.log" >&2; exit 1; }
grep -E '^(Benchmark|  Time)' "$work/logs/hyperfine-local.log" | sed 's/^/  /'
hyperfine --warmup 1 --runs "$dict_runs" --style basic --export-json "$work/hyperfine-dictd.json" \
  -n "dict+dictd" "$dict_cmd" \
  >"$work/logs/hyperfine-dictd.log" 2>&1 || { cat "$work/logs/hyperfine-dictd.log" >&2; exit 1; }
grep -E '^(Benchmark|  Time)' "$work/logs/hyperfine-dictd.log" | sed 's/^/  /'
stop_dictd
trap - EXIT

# ---------------------------------------------------------------------------
step 6 "Google Benchmark (dictionary_bench) and the report"
VOKADIC_DICT=$dict "$bin/dictionary_bench" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/dictionary_bench.json" --benchmark_out_format=json \
  >"$work/logs/dictionary_bench.log" 2>&1 || { cat "$work/logs/dictionary_bench.log" >&2; exit 1; }
python3 "$root/bench/write_report.py" \
  --gbench "$work/dictionary_bench.json" \
  --hyperfine "$work/hyperfine-local.json" --hyperfine "$work/hyperfine-dictd.json" \
  --found "$found" --dictionary-report "$dict/REPORT.txt" \
  --command "scripts/benchmarks.sh --lookups $lookups --runs $runs --dict-runs $dict_runs" \
  --peer-command "vokadic=$vokadic_cmd <$list" --peer-command "sdcv=$sdcv_cmd <$list" \
  --peer-command "dict+dictd=$dict_cmd" \
  -o "$report"
echo "  wrote $report"
