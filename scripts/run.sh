#!/usr/bin/env bash
# Builds the library, the sample dictionary beside it and the command-line
# host, then looks the given text up, e.g. scripts/run.sh "Take off your coat".
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j "$(nproc)" --target vokadic vokadic_host vokadic_dictionary >&2
exec "$build/bin/vokadic" "$@"
