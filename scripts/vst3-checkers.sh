#!/usr/bin/env bash
# scripts/vst3-checkers.sh linux|windows [BUILD_DIR]: the standard VST3 checkers on a built bundle
# (scripts/smoke-test.sh is the quick look in our own host tool): Steinberg's validator (-e, every
# extended test) and pluginval at strictness 10 with its editor tests. `linux` checks build/'s
# bundle on a virtual display; `windows` checks build-windows/'s under Wine. The checkers are not
# Debian packages: they come from $VELMORA_VALIDATORS (default ../shared/validators), which holds
# linux-x64/ and windows-x64/. Without them the check fails, saying where to put them; only when
# asked with VELMORA_SKIP_VST3_CHECKERS=1, and never in CI, does it skip them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
platform=${1:?usage: scripts/vst3-checkers.sh linux|windows [BUILD_DIR]}

folder=${VELMORA_VALIDATORS:-../shared/validators}
case "$platform" in
    linux) tools="$folder/linux-x64" validator=validator pluginval=pluginval
           bundle=$(bundle_of "${2:-build}") ;;
    windows) tools="$folder/windows-x64" validator=validator.exe pluginval=pluginval.exe
             bundle=$(bundle_of "${2:-build-windows}") ;;
    *) echo "usage: scripts/vst3-checkers.sh linux|windows [BUILD_DIR]" >&2; exit 2 ;;
esac
if [ ! -x "$tools/$validator" ] || [ ! -x "$tools/$pluginval" ]; then
    missing="the standard VST3 checkers ($platform): $tools/$validator and $tools/$pluginval are missing"
    [ "${VELMORA_SKIP_VST3_CHECKERS:-}" != 1 ] || skip "$missing, and VELMORA_SKIP_VST3_CHECKERS=1 asks to skip them"
    echo "FAILED: $missing. Put builds of Steinberg's validator (the VST3 SDK's, built for Linux and for Windows) and of" \
         "pluginval (Tracktion's releases) in linux-x64/ and windows-x64/ of a folder named by VELMORA_VALIDATORS;" \
         "or, outside CI, set VELMORA_SKIP_VST3_CHECKERS=1 to skip them" >&2
    exit 1
fi
[ -d "$bundle" ] || { echo "no $platform Velmora.vst3 to check: build it first" >&2; exit 1; }
tools=$(realpath "$tools")
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

if [ "$platform" = linux ]; then
    source scripts/lib/display.sh
    start_display
    trap 'stop_display; rm -rf "$logs"' EXIT
    runner=()
    target=$bundle
else
    runner=(scripts/with-wine.sh wine)
    target="Z:$(realpath "$bundle" | tr / '\\')"
fi

# Steinberg's validator: every test passes but one known finding, the single program the plug-in
# has by design, which has no name.
known='ERROR: Programlist 000->Program 000: has no name!!!'
status=0
within 600 "Steinberg's validator ($platform)" "${runner[@]}" "$tools/$validator" -e "$target" > "$logs/validator.log" 2>&1 || status=$?
errors=$(grep '^ERROR' "$logs/validator.log" | tr -d '\r' || true)
failed=$(grep -c 'Failed\]' "$logs/validator.log" || true)
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ] || [ "$errors" != "$known" ] || [ "$failed" != 1 ] ||
        ! grep -q 'Result: .* passed, 1 tests failed' "$logs/validator.log"; then
    cat "$logs/validator.log"
    echo "FAILED: Steinberg's validator ($platform) found more than the unnamed program" >&2
    exit 1
fi
echo "validator -e ($platform): $(grep -o 'Result: .*failed' "$logs/validator.log" | tr -d '\r'); the one failure is the unnamed program"

# pluginval at its highest strictness, editor tests included.
if ! within 1200 "pluginval ($platform)" "${runner[@]}" "$tools/$pluginval" --strictness-level 10 --validate-in-process \
        --output-dir "$([ "$platform" = linux ] && echo "$logs" || echo 'Z:\tmp')" "$target" > "$logs/pluginval.log" 2>&1 ||
        ! tail -n 5 "$logs/pluginval.log" | grep -q '^SUCCESS'; then
    cat "$logs/pluginval.log"
    echo "FAILED: pluginval --strictness-level 10 ($platform)" >&2
    exit 1
fi
echo "pluginval --strictness-level 10 ($platform): SUCCESS"
