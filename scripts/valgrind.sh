#!/usr/bin/env bash
# Runs every test program of the suite under valgrind's memcheck, with a
# full leak check, the command-line tools that the tool tests start
# included (they are traced into). Fails on any memcheck error, any leak
# (definite, indirect or possible) and any failed test.
#
#   scripts/valgrind.sh             # builds the "valgrind" preset first
#   BUILD_DIR=build-x scripts/valgrind.sh   # an existing plain build
#
# Logs: $BUILD_DIR/valgrind/<program>.<pid>.log, one per process. The heap
# growth test is left out here: it reads the C library's allocator, which
# valgrind replaces, and runs 100,000 requests; the plain and ASan runs of
# the suite run it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-}
if [ -z "$build" ]; then
  build=build-valgrind
  cmake --preset valgrind >/dev/null
  cmake --build --preset valgrind -j "$(nproc)"
fi
scripts/install-deps.sh --valgrind

logs="$build/valgrind"
rm -rf "$logs"
mkdir -p "$logs"
supp="$PWD/scripts/valgrind.supp"

run_one() {
  local program=$1 logs=$2 supp=$3
  local name filter=()
  name=$(basename "$program")
  [ "$name" = hardening_tests ] && filter=(--gtest_filter=-MemoryGrowthTest.*)
  local status=0
  valgrind --leak-check=full --show-leak-kinds=definite,indirect,possible \
    --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \
    --suppressions="$supp" --vgdb=no --trace-children=yes \
    --trace-children-skip='*/tmux,*/sh,*/bash,*/env,*/cmake,*/wine*' \
    --log-file="$logs/$name.%p.log" \
    "$program" "${filter[@]}" >"$logs/$name.out" 2>&1 || status=$?
  echo "$status" >"$logs/$name.status"
}
export -f run_one

programs=$(find "$build/bin" -maxdepth 1 -type f -name '*_tests' | sort)
printf '%s\n' $programs | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$logs" "$supp"

failed=0
echo "valgrind memcheck, per test program:"
for program in $programs; do
  name=$(basename "$program")
  status=$(cat "$logs/$name.status")
  processes=$(ls "$logs/$name".*.log | wc -l)
  errors=$(awk '/ERROR SUMMARY:/ {s += $4} END {print s + 0}' "$logs/$name".*.log)
  leaked=$(awk '/(definitely|indirectly|possibly) lost:/ {gsub(",", "", $4); s += $4}
                END {print s + 0}' "$logs/$name".*.log)
  tests=$(awk '/\[  PASSED  \]/ {print $4}' "$logs/$name.out")
  printf '  %-18s exit %-3s %5s tests passed  %4s processes  %s errors  %s bytes lost\n' \
    "$name" "$status" "$tests" "$processes" "$errors" "$leaked"
  if [ "$status" -ne 0 ] || [ "$errors" -ne 0 ] || [ "$leaked" -ne 0 ]; then
    failed=1
    grep -h -m 20 -E 'FAILED|Failure' "$logs/$name.out" || true
  fi
done
exit $failed
