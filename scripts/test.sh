#!/usr/bin/env bash
# Builds vokadic and runs every test, the 32-bit Windows DLL's under Wine
# included: the one command for a fresh machine. Extra cmake arguments may
# be given in CMAKE_ARGS; BUILD_DIR names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-windows-deps.sh
build=${BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOKADIC_WINDOWS=ON ${CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
