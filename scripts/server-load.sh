#!/usr/bin/env bash
# Load on vokadic-server, on 127.0.0.1 only and bounded in time and count:
# the engine's own single-thread rate, 64 connections, then 500 clients
# mixing DICT and HTTP with slow clients that trickle their requests a byte
# at a time; and the same DICT lookups against dictd serving the same
# dictionary (the dictfmt export of tools/export), in both its forms (a
# child process for each connection, and every connection in one process),
# over connections held open and with a connection for each lookup, the
# servers taking turns; the held connections again from a second client
# written apart (bench/dict_load_check.c, a blocking thread for each
# connection) to check the first; and HTTP against nginx serving the same
# answers from files (bench/nginx_http.py, wrk driving both; not with
# --quick). The servers run on one set of CPUs and
# the clients on another (taskset). Reports requests per second, p50/p99
# latency, errors, CPU time a request and the server's resident memory,
# and writes them into docs/benchmarks.md (the section between the
# server-load markers).
#
#   scripts/server-load.sh [--dict DIR] [--build DIR] [--work DIR]
#                          [--seconds S] [--clients N] [--slow N]
#                          [--lookups N] [--engines N] [--client-threads N] [--rounds N]
#                          [--server-cpus LIST] [--client-cpus LIST] [--server PROGRAM]
#                          [--before WORK]
#                          [--report FILE | --no-report] [--quick] [--no-install]
#
# --quick: the sample dictionary, 2-second phases, 100 clients, no report
# (what CI runs). --rounds: of each comparison with a peer (4 unless
# told; 2 with --quick). Without --quick the dictionary is the open one, built
# first (scripts/open-dictionary.sh) when DIR holds none. --engines: the
# server's --engines and --threads (its own defaults without it). The CPU lists are
# taskset's (0-7); by default the servers get the first half of the CPUs
# and the clients the rest. --server: another vokadic-server to measure
# (one built before a change) with this build's clients; --before: the
# --work folder of such a run, whose figures the report shows beside these.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# For the report: how this run was made.
invocation="scripts/server-load.sh $*"
dict=$root/out/open-dictionary
build=$root/build-load
work=$root/out/server-load
report=$root/docs/benchmarks.md
seconds=10
clients=500
slow=20
lookups=5000
quick=0
install=1
engines=()
client_threads=()
server_cpus=""
client_cpus=""
server_program=""
before=()
# Build jobs: the machine is shared.
jobs=6
# Rounds of the DICT comparisons, the servers (and over connections held
# open, the two clients) taking turns.
rounds=4
rounds_asked=""

usage() { sed -n '2,34s/^# \{0,1\}//p' "$0"; exit "${1:-0}"; }
while (($#)); do
  case $1 in
    --dict) dict=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --clients) clients=$2; shift 2 ;;
    --slow) slow=$2; shift 2 ;;
    --lookups) lookups=$2; shift 2 ;;
    # As many network threads as engines, so that each holds one: the
    # server's default counts the machine's CPUs, not those it may use.
    --engines) engines=(--engines "$2" --threads "$2"); shift 2 ;;
    --client-threads) client_threads=(--client-threads "$2"); shift 2 ;;
    --rounds) rounds_asked=$2; shift 2 ;;
    --server-cpus) server_cpus=$2; shift 2 ;;
    --client-cpus) client_cpus=$2; shift 2 ;;
    --server) server_program=$(realpath "$2"); shift 2 ;;
    --before) before=(--before "$2/result.json"); shift 2 ;;
    --report) report=$2; shift 2 ;;
    --no-report) report=""; shift ;;
    --quick) quick=1; seconds=2; clients=100; slow=6; lookups=500; rounds=2; report=""; shift ;;
    --no-install) install=0; shift ;;
    -h|--help) usage 0 ;;
    *) echo "server-load: unknown argument $1" >&2; usage 2 >&2 ;;
  esac
done
rounds=${rounds_asked:-$rounds}
build=$(realpath -m "$build"); work=$(realpath -m "$work")
mkdir -p "$work/logs"

script=server-load
steps=5
# shellcheck source=lib/steps.sh
. "$root/scripts/lib/steps.sh"

# ---------------------------------------------------------------------------
step 1 "packages and a Release build (${build#"$root"/})"
if ((install)); then logged install-deps "$root/scripts/install-deps.sh" --load; fi
# The load preset, in its own folder or the one --build names.
logged cmake-configure cmake --preset load -S "$root" -B "$build"
logged cmake-build cmake --build "$build" -j "$jobs" --target vokadic-server server_load \
  dict_load_check vokadic-dump vokadic_dictionary
bin=$build/bin
server_program=${server_program:-$bin/vokadic-server}

# ---------------------------------------------------------------------------
step 2 "the dictionary and the lookups"
if ((quick)); then
  dict=$build/lib
elif [ ! -f "$dict/VOKADICS.DAT" ]; then
  install_flag=(); ((install)) || install_flag=(--no-install)
  "$root/scripts/open-dictionary.sh" --out "$dict" "${install_flag[@]}"
fi
dict=$(realpath "$dict")
echo "  dictionary: $dict"
dump=$work/dictionary.vokadic
"$bin/vokadic-dump" "$dict" -o "$dump"
# Keys the dictionary holds (headwords, phrases, Chinese words), taking
# turns with the words of running text as they stand: inflected forms,
# capitals and misses.
python3 "$root/bench/lookup_list.py" "$dump" "$work/keys.txt" --count "$lookups" | sed 's/^/  /'
tr -cs 'A-Za-z' '\n' </usr/share/common-licenses/GPL-3 | grep -v '^$' | sed -n "1,${lookups}p" \
  >"$work/text.txt"
paste -d '\n' "$work/keys.txt" "$work/text.txt" | grep -v '^$' >"$work/words.txt"
echo "  $(wc -l <"$work/words.txt") lookups in $work/words.txt"

# ---------------------------------------------------------------------------
step 3 "dictd and vokadic-server on 127.0.0.1"
cpus=$(nproc)
half=$(( (cpus + 1) / 2 ))
if ((cpus < 2)); then
  server_cpus=${server_cpus:-0}; client_cpus=${client_cpus:-0}
fi
server_cpus=${server_cpus:-0-$((half - 1))}
client_cpus=${client_cpus:-$half-$((cpus - 1))}
# CPUs in a taskset list ("0-3,8" is 5).
count_cpus() {
  local n=0 part
  for part in ${1//,/ }; do
    if [[ $part == *-* ]]; then n=$((n + ${part#*-} - ${part%-*} + 1)); else n=$((n + 1)); fi
  done
  echo "$n"
}
((${#client_threads[@]})) || client_threads=(--client-threads "$(count_cpus "$client_cpus")")
echo "  servers on CPUs $server_cpus, clients on CPUs $client_cpus"
dictd_prefix=(taskset -c "$server_cpus")
python3 "$root/tools/export/export_dictfmt.py" "$dump" "$work/dictfmt.txt" | sed 's/^/  /'
mkdir -p "$work/dictd"
dictfmt -c5 --utf8 --allchars --quiet -s "vokadic dictionary" -u "local build" \
  "$work/dictd/vokadic" <"$work/dictfmt.txt"
chmod a+x "$work" "$(dirname "$work")"
dictd_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# shellcheck source=lib/dictd.sh
. "$root/scripts/lib/dictd.sh"
start_dictd "$work/dictd" "$dictd_port"
forking_pid=$dictd_pid
# The same dictd serving every connection in its one process: slower with
# connections held open, faster with a connection for each lookup, where it
# spares a fork each time. Each comparison is judged against dictd's faster.
nofork_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_dictd "$work/dictd" "$nofork_port" nofork
nofork_pid=$dictd_pid
taskset -c "$server_cpus" "$server_program" --dict "$dict" --dict-listen 127.0.0.1:0 --http-listen 127.0.0.1:0 "${engines[@]}" \
  >"$work/logs/server.out" 2>"$work/logs/server.err" &
server_pid=$!
stop_all() {
  kill "$server_pid" "$forking_pid" "$nofork_pid" 2>/dev/null || true
  wait "$server_pid" "$forking_pid" "$nofork_pid" 2>/dev/null || true
}
trap stop_all EXIT
for _ in $(seq 100); do
  grep -q "^HTTP on" "$work/logs/server.out" && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/logs/server.err" >&2; exit 1; }
  sleep 0.1
done
dict_port=$(sed -n 's/^DICT on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/logs/server.out")
http_port=$(sed -n 's/^HTTP on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/logs/server.out")
echo "  vokadic-server pid $server_pid: DICT $dict_port, HTTP $http_port; dictd pid $forking_pid: $dictd_port, in one process pid $nofork_pid: $nofork_port"

# ---------------------------------------------------------------------------
step 4 "load: ${seconds} s phases, $clients clients and $slow slow ones"
result=$work/result.json
status=0
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
taskset -c "$client_cpus" "$bin/server_load" --dict "$dict" --words "$work/words.txt" --server-pid "$server_pid" \
  --dict-port "$dict_port" --http-port "$http_port" --dictd-port "$dictd_port" \
  --dictd-nofork-port "$nofork_port" --dictd-pid "$forking_pid" --dictd-nofork-pid "$nofork_pid" \
  --check-client "$bin/dict_load_check" --rounds "$rounds" \
  "${client_threads[@]}" --clients "$clients" --slow "$slow" --seconds "$seconds" --out "$result" || status=$?
# HTTP against nginx serving the same answers as files (bench/nginx_http.py
# starts its own nginx in a folder of its own), when nginx and wrk are
# installed (install-deps.sh --bench); not in --quick.
nginx_figures=()
if ((!quick)) && command -v wrk >/dev/null && { command -v nginx >/dev/null || [ -x /usr/sbin/nginx ]; }; then
  taskset -c "$client_cpus" python3 "$root/bench/nginx_http.py" --http-port "$http_port" --server-pid "$server_pid" \
    --words "$work/words.txt" --work "$work/nginx" --cpus "$server_cpus" --client-cpus "$client_cpus" \
    --rounds "$rounds" --seconds $(((seconds + 1) / 2)) >"$work/nginx_http.json" || status=$?
  nginx_figures=(--nginx "$work/nginx_http.json")
else
  echo "  no nginx and wrk (scripts/install-deps.sh --bench), or --quick: HTTP is not compared with nginx"
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
# ---------------------------------------------------------------------------
step 5 "figures"
# The server says how many engines it ran.
server_engines=$(sed -n 's/^vokadic-server: \([0-9]*\) engines.*/\1/p' "$work/logs/server.err" | head -1)
python3 "$root/bench/server_load_report.py" "$result" --dict "$dict" --engines "${server_engines:-1}" \
  --server-cpus "$server_cpus" --client-cpus "$client_cpus" \
  --load "$load_before" --load "$load_after" "${before[@]}" "${nginx_figures[@]}" --command "$invocation" \
  ${report:+--report "$report"}
exit "$status"
