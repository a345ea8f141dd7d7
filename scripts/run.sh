#!/usr/bin/env bash
# Builds vokadic and looks the given text up on the sample dictionary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh >&2
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j "$(nproc)" >&2
exec "$build/bin/vokadic" "$@"
