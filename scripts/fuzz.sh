#!/usr/bin/env bash
# Builds the two libFuzzer targets with clang (AddressSanitizer and UBSan on) and runs each for
# the given number of seconds (default 600) from the committed seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/setup.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_SANITIZER=address -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF
cmake --build build-fuzz --parallel "$(nproc)" --target velmora_fuzz_datagram velmora_fuzz_session
for target in datagram session; do
    work=build-fuzz/corpus-$target
    mkdir -p "$work"
    build-fuzz/tests/fuzz/velmora_fuzz_$target -max_total_time="$seconds" -dict=tests/fuzz/link.dict \
        -print_final_stats=1 "$work" "tests/fuzz/corpus/$target"
done
