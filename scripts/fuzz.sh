#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS]: builds the three libFuzzer targets with clang (AddressSanitizer and
# UBSan on; the fuzz preset of CMakePresets.json) and runs each, as a ctest test, for the given
# number of seconds (default 600) from the committed seed corpus: raw datagrams through the
# link, sequences of messages and worker turns, and the JSON reader against a strict parser. New
# inputs go to build-fuzz/corpus-TARGET; a crash fails its test and leaves its input in
# build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/setup.sh
cmake --preset fuzz -DVELMORA_FUZZ_SECONDS="$seconds"
cmake --build --preset fuzz --parallel "$(nproc)"
ctest --preset fuzz --parallel "$(nproc)"
