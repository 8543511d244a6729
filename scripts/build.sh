#!/usr/bin/env bash
# Configures and builds the plug-in, the tools and the tests into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build build --parallel "$(nproc)"
mark_build_current build
