#!/usr/bin/env bash
# Builds the three libFuzzer targets with clang (AddressSanitizer and UBSan on; the fuzz preset
# of CMakePresets.json) and runs each
# for the given number of seconds (default 600) from the committed seed corpus: raw datagrams
# through the link, sequences of messages and worker turns, and the JSON reader against a
# strict parser. New inputs go to build-fuzz/corpus-TARGET; a crash stops the run and leaves
# its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/setup.sh
cmake --preset fuzz
cmake --build --preset fuzz --parallel "$(nproc)"
# A short quarantine and short allocation stacks keep the fuzzers fast; leaks still count.
export ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=2:detect_leaks=1
for target in datagram session json; do
    work=build-fuzz/corpus-$target
    mkdir -p "$work"
    seeds=tests/fuzz/corpus/$target
    [ "$target" = json ] && seeds=tests/fuzz/corpus/datagram # both read raw datagrams
    build-fuzz/tests/fuzz/velmora_fuzz_$target -max_total_time="$seconds" -dict=tests/fuzz/link.dict \
        -print_final_stats=1 -artifact_prefix=build-fuzz/ "$work" "$seeds"
done
