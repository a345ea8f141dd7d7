#!/usr/bin/env bash
# Measures vokadic on the full open dictionary and writes docs/benchmarks.md:
# whole-process lookups side by side through vokadic (library beside its
# data, and --dict), sdcv (the same dictionary exported to StarDict by
# tools/export) and dict (dictfmt's files served on 127.0.0.1 by a private
# dictd that this script starts and stops), the tools taking turns run by
# run, on running text with its misses, its hits, its misses, the headword
# list and one lookup in a fresh process; then the Google Benchmark program
# (record reads against their floor, the host's lookups, the lock, attach,
# memory, fills); and, for information, the Windows DLL's lookups under Wine
# when the cross compiler and Wine are installed (--no-wine skips them). The
# whole run takes a few minutes.
#
#   scripts/benchmarks.sh [--dict DIR] [--work DIR] [--build DIR]
#                         [--lookups N] [--rounds N] [--fresh-rounds N]
#                         [--port N] [--report FILE] [--no-install] [--no-wine]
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
rounds=10
fresh_rounds=30
port=26628
install=1

wine=1
usage() { sed -n '2,19s/^# \{0,1\}//p' "$0"; exit "${1:-0}"; }
while (($#)); do
  case $1 in
    --dict) dict=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --lookups) lookups=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --fresh-rounds) fresh_rounds=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --report) report=$2; shift 2 ;;
    --no-install) install=0; shift ;;
    --no-wine) wine=0; shift ;;
    -h|--help) usage 0 ;;
    *) echo "benchmarks: unknown argument $1" >&2; usage 2 >&2 ;;
  esac
done
dict=$(realpath -m "$dict"); work=$(realpath -m "$work"); build=$(realpath -m "$build")
report=$(realpath -m "$report")
mkdir -p "$work/logs"

script=benchmarks
steps=7
# shellcheck source=lib/steps.sh
. "$root/scripts/lib/steps.sh"

# ---------------------------------------------------------------------------
step 1 "packages and the dictionary"
if ((install)); then logged install-deps "$root/scripts/install-deps.sh" --bench; fi
if [ ! -f "$dict/VOKADICS.DAT" ]; then
  install_flag=(); ((install)) || install_flag=(--no-install)
  "$root/scripts/open-dictionary.sh" --out "$dict" "${install_flag[@]}"
fi
echo "  dictionary: $dict"

# ---------------------------------------------------------------------------
step 2 "Release build with the benchmarks (${build#"$root"/})"
# The bench preset, in its own folder or the one --build names.
logged cmake-configure cmake --preset bench -S "$root" -B "$build"
if [ "$build" = "$root/build-bench" ]; then
  (cd "$root" && logged cmake-build cmake --build --preset bench -j 6)
else
  logged cmake-build cmake --build "$build" -j 6 --target dictionary_bench vokadic-dump all
fi
bin=$build/bin

# ---------------------------------------------------------------------------
step 3 "the same dictionary for the peers, the lists, vokadic beside its data"
dump=$work/dictionary.vokadic
"$bin/vokadic-dump" "$dict" -o "$dump"
python3 "$root/tools/export/export_stardict.py" "$dump" "$work/stardict" --name vokadic \
  --description "vokadic open dictionary (CC-CEDICT, WordNet 3.0)" | sed 's/^/  /'
python3 "$root/tools/export/export_dictfmt.py" "$dump" "$work/dictfmt.txt" | sed 's/^/  /'
mkdir -p "$work/dictd"
dictfmt -c5 --utf8 --allchars --quiet -s "vokadic open dictionary" -u "local build" \
  "$work/dictd/vokadic" <"$work/dictfmt.txt"
echo "  dictfmt: $work/dictd/vokadic.index, .dict"
headwords=$work/headwords.txt
python3 "$root/bench/lookup_list.py" "$dump" "$headwords" --count "$lookups" | sed 's/^/  /'
# The Vim user manual: plain English prose, written for people, that no
# step of the dictionary's import looks at. Chapters in their order.
tokens=$work/tokens.txt
mapfile -t texts < <(ls /usr/share/vim/vim*/doc/usr_[0-9][0-9].txt | sort -V)
((${#texts[@]})) || { echo "benchmarks: no Vim user manual (package vim-runtime)" >&2; exit 1; }
python3 "$root/bench/running_text.py" "$tokens" --count "$lookups" "${texts[@]}" \
  | sed "s|from .* ->|from ${#texts[@]} chapters of the Vim user manual ->|; s/^/  /"
# The host as installed, with the full dictionary beside its library.
beside=$work/beside
rm -rf "$beside"
logged cmake-install cmake --install "$build" --prefix "$beside"
library=$(find "$beside" -name 'libvokadic.so*' -type f | head -n 1)
cp "$dict"/VOKADIC?.DAT "$(dirname "$library")/"
echo "  installed: $beside/bin/vokadic, the data beside ${library#"$beside"/}"
# sdcv keeps its settings and caches under HOME; a private one keeps other
# dictionaries out of the run.
sdcv_home=$work/sdcv-home
mkdir -p "$sdcv_home"

# ---------------------------------------------------------------------------
step 4 "dictd on 127.0.0.1:$port"
# shellcheck source=lib/dictd.sh
. "$root/scripts/lib/dictd.sh"
start_dictd "$work/dictd" "$port"
trap stop_dictd EXIT
echo "  dictd pid $dictd_pid"

# ---------------------------------------------------------------------------
step 5 "side by side: vokadic, sdcv, dict ($rounds rounds, the tools taking turns)"
python3 "$root/bench/compare_tools.py" --vokadic "$bin/vokadic" --beside "$beside/bin/vokadic" \
  --dict "$dict" --stardict "$work/stardict" --sdcv-home "$sdcv_home" --dictd-port "$port" \
  --cache-home "$work/cache" \
  --tokens "$tokens" --headwords "$headwords" --fresh-word software \
  --rounds "$rounds" --fresh-rounds "$fresh_rounds" -o "$work/compare.json"
stop_dictd
trap - EXIT

# ---------------------------------------------------------------------------
step 6 "Google Benchmark (dictionary_bench)"
VOKADIC_DICT=$dict "$bin/dictionary_bench" --benchmark_repetitions=5 --benchmark_min_time=0.1 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/dictionary_bench.json" --benchmark_out_format=json \
  >"$work/logs/dictionary_bench.log" 2>&1 || { cat "$work/logs/dictionary_bench.log" >&2; exit 1; }

# ---------------------------------------------------------------------------
step 7 "the Windows DLL under Wine, for information; the report"
wine_json=$work/wine.json
rm -f "$wine_json"
if ((wine)) && command -v i686-w64-mingw32-gcc >/dev/null && command -v wine >/dev/null; then
  win_build=$build-win
  logged cmake-configure-win cmake -S "$root" -B "$win_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DVOKADIC_BUILD_TESTS=OFF -DVOKADIC_BUILD_TOOLS=OFF -DVOKADIC_BUILD_BENCH=ON
  logged cmake-build-win cmake --build "$win_build" -j 6 --target windows_lookups
  # The DLL beside the data, as a Windows host installs it.
  wine_dir=$work/wine
  rm -rf "$wine_dir" && mkdir -p "$wine_dir"
  cp "$win_build/bin/windows_lookups.exe" "$win_build/bin/vokadic.dll" "$dict"/VOKADIC?.DAT "$wine_dir/"
  "$root/tests/windows/run-wine.sh" "${HOME:-$work}/.cache/vokadic/wine-prefix-win32" \
    "$wine_dir/windows_lookups.exe" "$tokens" 3 >"$wine_json"
  echo "  $(cat "$wine_json")"
else
  echo "  skipped (--no-wine, or no i686-w64-mingw32-gcc and wine: scripts/install-deps.sh --windows)"
fi
wine_flag=(); [ -s "$wine_json" ] && wine_flag=(--wine "$wine_json")
python3 "$root/bench/write_report.py" "${wine_flag[@]}" \
  --gbench "$work/dictionary_bench.json" --compare "$work/compare.json" \
  --dictionary-report "$dict/REPORT.txt" \
  --tokens-source "the Vim user manual as Debian ships it (package vim-runtime, $(dirname "${texts[0]}")/usr_01.txt onwards, chapters in order)" \
  --command "scripts/benchmarks.sh --lookups $lookups --rounds $rounds --fresh-rounds $fresh_rounds" \
  -o "$report"
echo "  wrote $report"
