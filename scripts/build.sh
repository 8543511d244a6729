#!/usr/bin/env bash
# Configures and builds the plug-in, the tools and the tests into build/ (the default preset of
# CMakePresets.json); further arguments go to the configuring cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default "$@"
cmake --build --preset default --parallel "$(nproc)"
