#!/usr/bin/env bash
# A fresh machine's test run: install, build, run every test, load the built bundle the way a
# host does, then run the standard VST3 checkers on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --test-dir build --label-exclude windows --output-on-failure --parallel "$(nproc)" --timeout 300
scripts/validate.sh
scripts/validators.sh linux
