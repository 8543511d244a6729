#!/usr/bin/env bash
# A tree built by hand as the README says, `cmake --build --preset default`, is one the release
# scripts take as current, as one built by scripts/build.sh: the build itself dates
# .built-from-sources. Run on build/, built already (a few seconds when it is current): its date
# is taken away, the tree built again by hand, and the release scripts' check must then pass.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/checks.sh

marker=build/.built-from-sources
if [ ! -e "$marker" ]; then
    echo "error: build/ has not been built whole; build it first with scripts/build.sh" >&2
    exit 1
fi
aside=$(mktemp)
mv "$marker" "$aside"
trap '[ -e "$marker" ] && rm -f "$aside" || mv "$aside" "$marker"' EXIT

current() { bash -c 'source scripts/lib/builds.sh && require_build build "Linux Velmora.vst3" "cmake --build --preset default"'; }

check "cmake --build --preset default, by hand, builds build/" cmake --build --preset default
check "and the release scripts take build/ as current" current
