#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
orvi_install_missing
orvi_build
export QT_QPA_PLATFORM=offscreen
# Benchmarks and fuzzing run on demand only (ctest --test-dir build -L bench, -L fuzz).
# Five tests to two cores: many tests spend much of their time waiting for
# their peers, and with fewer at once the cores stand idle while they wait.
ctest --test-dir build --output-on-failure -j"$(( 5 * $(nproc) / 2 ))" -LE "bench|fuzz"
