#!/usr/bin/env bash
# Runs every benchmark on a Release build and writes docs/benchmarks.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build-release --parallel "$(nproc)" --target velmora_bench
build-release/bench/velmora_bench --out docs/benchmarks.md --benchmark_min_time=0.2 "$@"
