#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each one
# for a while from its seeds. Fails when any of them finds a crash, a hang,
# a leak or a failed check; the input that did it is kept in
# $build/artifacts/ and named in the output.
#
#   scripts/fuzz.sh                 # CI: 25 s per fuzzer
#   scripts/fuzz.sh 3600            # an hour per fuzzer
#   FUZZ_FORK=8 scripts/fuzz.sh 3600  # the same with 8 processes each
#   scripts/fuzz.sh 60 source       # one fuzzer only
#
# The corpus each run grows is kept in $build/corpus/<fuzzer>/ (not in the
# repository) and reused by the next run. Environment: FUZZ_BUILD_DIR
# (default build-fuzz), FUZZ_FORK (default 0: one process).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-25}
shift || true
fuzzers=("$@")
((${#fuzzers[@]})) || fuzzers=(requests data_files source)
build=${FUZZ_BUILD_DIR:-build-fuzz}
fork=${FUZZ_FORK:-0}

scripts/install-deps.sh --fuzz
cmake --preset fuzz -B "$build" >/dev/null
targets=()
for f in "${fuzzers[@]}"; do targets+=("${f}_fuzzer"); done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts"
# The fuzzers' scratch dictionaries, in memory where possible; removed at
# the end even when a fuzzer crashed or fork mode killed its workers.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$shm/vokadic-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
failed=0
summary=""
for f in "${fuzzers[@]}"; do
  corpus="$build/corpus/$f"
  log="$build/fuzz-$f.log"
  mkdir -p "$corpus"
  seeds=(fuzz/corpus/"$f")
  [ "$f" = source ] && seeds+=(data)
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$build/artifacts/$f-")
  [ "$fork" -gt 0 ] && options+=(-fork="$fork")
  echo "fuzzing $f for ${seconds}s"
  status=0
  "$build/bin/${f}_fuzzer" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  # Executions: libFuzzer's final statistics, or in fork mode its last
  # progress line.
  runs=$(awk '/stat::number_of_executed_units:/ {n = $2}
              /^Done [0-9]+ runs/ {if (n == "") n = $2}
              /^#[0-9]+:/ {f = substr($1, 2, length($1) - 2)}
              END {print (n != "" ? n : f)}' "$log")
  units=$(find "$corpus" -type f | wc -l)
  summary+=$(printf '\n  %-11s %12s executions  %6s corpus inputs  exit %s' \
    "$f" "${runs:-?}" "$units" "$status")
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "$f failed; the end of $log:"
    tail -n 40 "$log"
  fi
done
echo "fuzz summary (${seconds}s each):$summary"
exit $failed
