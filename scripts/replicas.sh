#!/usr/bin/env bash
# The throughput of one, two and three vokadic-server replicas behind
# HAProxy, on 127.0.0.1 and bounded in time: each replica on one CPU of its
# own (taskset; one network thread, one engine), HAProxy and the load
# client (wrk, keep-alive HTTP lookups) on other CPUs, the counts taking
# turns over several rounds; and one replica without HAProxy, for what the
# balancer costs. Prints requests per second, latency, failed requests,
# wall and CPU seconds and CPU per request (scripts/lib/replica_load.py).
# That no lookup fails while a replica stops is tests/deploy's test.
#
#   scripts/replicas.sh [--build DIR] [--dict DIR] [--no-install] [replica_load.py options]
#
# --dict: the dictionary the replicas serve (default: the build's sample;
# out/open-dictionary for the full one). Other options go to
# replica_load.py: --seconds S, --rounds N, --connections N,
# --replica-cpus 1,2,3, --haproxy-cpus 4-9, --haproxy-threads 6,
# --wrk-cpus 10-13, --wrk-threads 4, --json FILE.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
dict=""
install=1
rest=()
usage() { sed -n '2,17s/^# \{0,1\}//p' "$0"; exit "${1:-0}"; }
while (($#)); do
  case $1 in
    --build) build=$2; shift 2 ;;
    --dict) dict=$2; shift 2 ;;
    --no-install) install=0; shift ;;
    -h|--help) usage 0 ;;
    *) rest+=("$1"); shift ;;
  esac
done
((install)) && "$root/scripts/install-deps.sh" --deploy
for tool in haproxy wrk taskset curl; do
  command -v "$tool" >/dev/null || { echo "replicas: $tool is missing (scripts/install-deps.sh --deploy)" >&2; exit 1; }
done
if [ ! -x "$build/bin/vokadic-server" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "$(nproc)" --target vokadic-server vokadic_dictionary
fi
[ -n "$dict" ] || dict=$build/lib
exec python3 "$root/scripts/lib/replica_load.py" --server "$build/bin/vokadic-server" --dict "$dict" \
  --haproxy "$(command -v haproxy)" "${rest[@]}"
