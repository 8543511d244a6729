#!/usr/bin/env bash
# The test suite under a sanitizer: address (AddressSanitizer + UndefinedBehaviorSanitizer) or
# thread (ThreadSanitizer), the asan and tsan presets of CMakePresets.json. JUCE and every
# thread of the plug-in are instrumented. The unit and socket tests, the examples check and the
# link's documents run; the child-process tests would need a sanitized host too, and stay out.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
    address) preset=asan ;;
    thread) preset=tsan ;;
    *) echo "usage: scripts/test-sanitized.sh address|thread" >&2; exit 2 ;;
esac
scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
ctest --preset "$preset" --parallel "$(nproc)"
