#!/usr/bin/env bash
# A fresh machine's test run: install, build, then every check of the build through ctest: the
# unit, socket and process tests, the smoke test of the built bundle in the host tool, and the
# standard VST3 checkers on it. It ends with ctest's summary; a skipped test is listed there
# (and fails the run in CI, CI=true).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --preset default --parallel "$(nproc)"
