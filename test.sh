#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
orvi_install_missing
orvi_build
export QT_QPA_PLATFORM=offscreen
# Benchmarks and fuzzing run on demand only (ctest --test-dir build -L bench, -L fuzz).
# Two tests a core: most of a test's time goes to waiting for its peers.
ctest --test-dir build --output-on-failure -j"$(( 2 * $(nproc) ))" -LE "bench|fuzz"
