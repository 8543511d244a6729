#!/usr/bin/env bash
# Runs every benchmark on a Release build (the release preset of CMakePresets.json) and writes
# docs/benchmarks.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release --parallel "$(nproc)"
build-release/bench/velmora_bench --out docs/benchmarks.md --benchmark_min_time=0.2 "$@"
