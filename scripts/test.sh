#!/usr/bin/env bash
# Builds vokadic and runs every test, the 32-bit Windows DLL's under Wine
# included: the one command for a fresh machine. Extra cmake arguments may
# be given in CMAKE_ARGS; BUILD_DIR names the build folder (default build,
# the dev preset's); JOBS how many compilers and tests run at once (default
# one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --windows
build=${BUILD_DIR:-build}
jobs=${JOBS:-$(nproc)}
# shellcheck disable=SC2086
cmake --preset dev -B "$build" -DVOKADIC_WINDOWS=ON ${CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
