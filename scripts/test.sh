#!/usr/bin/env bash
# A fresh machine's test run: install, build, run every test, load the built bundle the way a
# host does, then run the standard VST3 checkers on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --preset default --parallel "$(nproc)"
scripts/smoke-test.sh
scripts/vst3-checkers.sh linux
