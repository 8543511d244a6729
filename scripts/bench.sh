#!/usr/bin/env bash
# Runs every benchmark on a Release build (the release preset of CMakePresets.json) and writes
# docs/benchmarks.md. The window's own figures open windows on a virtual display of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
source scripts/lib/display.sh
start_display
trap stop_display EXIT
build-release/bench/velmora_bench --out docs/benchmarks.md --benchmark_min_time=0.2 "$@"
