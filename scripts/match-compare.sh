#!/usr/bin/env bash
# Every MATCH strategy of vokadic-server against dictd's on the same
# dictionary (its dictfmt export), on 127.0.0.1: 200 words drawn from the
# dictionary, each strategy asked of both servers in turn over one
# connection each, and where their headwords differ (bench/match_compare.py).
#
#   scripts/match-compare.sh [--dict DIR] [--build DIR] [--work DIR] [--words N]
#
# DIR defaults to out/open-dictionary; the build to build-release (a
# Release build of vokadic-server and vokadic-dump, made when missing).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dict=$root/out/open-dictionary
build=$root/build-release
work=$root/out/match-compare
words=200
while (($#)); do
  case $1 in
    --dict) dict=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --words) words=$2; shift 2 ;;
    -h|--help) sed -n '2,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "match-compare: unknown option $1" >&2; exit 2 ;;
  esac
done
script=match-compare
mkdir -p "$work/logs" "$work/dictd"
command -v dictd >/dev/null && command -v dictfmt >/dev/null ||
  "$root/scripts/install-deps.sh"
if [ ! -x "$build/bin/vokadic-server" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVOKADIC_BUILD_TESTS=OFF >"$work/logs/cmake.log"
  cmake --build "$build" -j "$(nproc)" --target vokadic-server vokadic-dump >>"$work/logs/cmake.log"
fi
"$build/bin/vokadic-dump" "$dict" -o "$work/dictionary.vokadic"
python3 "$root/tools/export/export_dictfmt.py" "$work/dictionary.vokadic" "$work/dictfmt.txt"
dictfmt -c5 --utf8 --allchars --quiet -s "vokadic dictionary" -u "local build" \
  "$work/dictd/vokadic" <"$work/dictfmt.txt"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# shellcheck source=lib/dictd.sh
. "$root/scripts/lib/dictd.sh"
dictd_port=$(free_port)
start_dictd "$work/dictd" "$dictd_port"
ours_port=$(free_port)
"$build/bin/vokadic-server" --dict "$dict" --dict-listen "127.0.0.1:$ours_port" --http-listen off \
  >"$work/logs/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; stop_dictd' EXIT
for _ in $(seq 50); do grep -q "DICT on" "$work/logs/server.log" && break; sleep 0.2; done
python3 "$root/bench/match_compare.py" --ours "$ours_port" --theirs "$dictd_port" \
  --dump "$work/dictionary.vokadic" --words "$words"
