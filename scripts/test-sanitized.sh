#!/usr/bin/env bash
# The test suite under a sanitizer: address (AddressSanitizer + UndefinedBehaviorSanitizer) or
# thread (ThreadSanitizer). JUCE and every thread of the plug-in are instrumented.
set -euo pipefail
cd "$(dirname "$0")/.."
sanitizer=${1:?usage: scripts/test-sanitized.sh address|thread}
build=build-$sanitizer
scripts/setup.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZER="$sanitizer"
# The unit and link tests and the examples check; the child-process tests need a sanitized host
# too, and stay out.
cmake --build "$build" --parallel "$(nproc)" --target velmora_unit_tests velmora_link_tests velmora_link_examples
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 -E NOT_BUILT
