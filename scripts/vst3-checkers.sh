#!/usr/bin/env bash
# The standard VST3 checkers on the built bundle (scripts/smoke-test.sh is the quick look in our
# own host tool): Steinberg's validator (-e, every extended
# test) and pluginval at strictness 10 with its editor tests. `linux` checks build/'s bundle on a
# virtual display; `windows` checks build-windows/'s under Wine. The checkers are not Debian
# packages: they come from $VELMORA_VALIDATORS (default ../shared/validators), which holds
# linux-x64/ and windows-x64/. Without them, one line says the checks were skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh
platform=${1:?usage: scripts/vst3-checkers.sh linux|windows}

folder=${VELMORA_VALIDATORS:-../shared/validators}
case "$platform" in
    linux) tools="$folder/linux-x64" validator=validator pluginval=pluginval
           bundle=$(bundle_of build) ;;
    windows) tools="$folder/windows-x64" validator=validator.exe pluginval=pluginval.exe
             bundle=$(bundle_of build-windows) ;;
    *) echo "usage: scripts/vst3-checkers.sh linux|windows" >&2; exit 2 ;;
esac
if [ ! -x "$tools/$validator" ] || [ ! -x "$tools/$pluginval" ]; then
    echo "SKIPPED the standard VST3 checkers ($platform): $tools/$validator and $tools/$pluginval are missing;" \
         "set VELMORA_VALIDATORS to a folder with linux-x64/ and windows-x64/ builds of Steinberg's validator and pluginval"
    exit 0
fi
[ -d "$bundle" ] || { echo "no $platform Velmora.vst3 to check: build it first" >&2; exit 1; }
tools=$(realpath "$tools")
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

if [ "$platform" = linux ]; then
    source scripts/lib/display.sh
    start_display
    trap 'stop_display; rm -rf "$logs"' EXIT
    run() { "$@"; }
    target=$bundle
else
    run() { scripts/with-wine.sh wine "$@"; }
    target="Z:$(realpath "$bundle" | tr / '\\')"
fi

# Steinberg's validator: every test passes but one known finding, the single program the plug-in
# has by design, which has no name.
known='ERROR: Programlist 000->Program 000: has no name!!!'
run "$tools/$validator" -e "$target" > "$logs/validator.log" 2>&1 || true
errors=$(grep '^ERROR' "$logs/validator.log" | tr -d '\r' || true)
failed=$(grep -c 'Failed\]' "$logs/validator.log" || true)
if [ "$errors" != "$known" ] || [ "$failed" != 1 ] || ! grep -q 'Result: .* passed, 1 tests failed' "$logs/validator.log"; then
    cat "$logs/validator.log"
    echo "FAILED: Steinberg's validator ($platform) found more than the unnamed program" >&2
    exit 1
fi
echo "validator -e ($platform): $(grep -o 'Result: .*failed' "$logs/validator.log" | tr -d '\r'); the one failure is the unnamed program"

# pluginval at its highest strictness, editor tests included.
if ! run "$tools/$pluginval" --strictness-level 10 --validate-in-process --output-dir "$([ "$platform" = linux ] && echo "$logs" || echo 'Z:\tmp')" \
        "$target" > "$logs/pluginval.log" 2>&1 || ! tail -n 5 "$logs/pluginval.log" | grep -q '^SUCCESS'; then
    cat "$logs/pluginval.log"
    echo "FAILED: pluginval --strictness-level 10 ($platform)" >&2
    exit 1
fi
echo "pluginval --strictness-level 10 ($platform): SUCCESS"
