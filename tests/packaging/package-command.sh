#!/usr/bin/env bash
# scripts/package.sh on bad input, in a copy of the sources with stand-in builds: it stops with a
# clear message when a build is missing or older than the sources, and a run that fails half way
# leaves the dist/ it found as it was.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/checks.sh

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy"
cd "$copy"

# package OUTPUT_PATTERN: package.sh fails and says OUTPUT_PATTERN.
fails_saying() {
    local output
    output=$(scripts/package.sh 2>&1) && return 1
    grep -q "$1" <<< "$output" || { echo "$output"; return 1; }
}

check "a missing Linux build is named" fails_saying "error: there is no Linux Velmora.vst3; build it first with scripts/build.sh"

mkdir -p build/Velmora_artefacts/Release/VST3/Velmora.vst3/Contents/x86_64-linux
touch build/Velmora_artefacts/Release/VST3/Velmora.vst3/Contents/x86_64-linux/Velmora.so build/.built-from-sources
check "a missing Windows build is named" fails_saying "error: there is no Windows Velmora.vst3; build it first with scripts/build-windows.sh"

mkdir -p build-windows/Velmora_artefacts/Release/VST3/Velmora.vst3/Contents/x86_64-win
touch build-windows/Velmora_artefacts/Release/VST3/Velmora.vst3/Contents/x86_64-win/Velmora.vst3 build-windows/.built-from-sources
touch -d '1 hour ago' build/.built-from-sources
check "a build older than the sources is named" \
    fails_saying "error: the Linux Velmora.vst3 in build/ is older than .*; build it again with scripts/build.sh"

# The stand-in builds pass the checks, and the run fails after the Windows artefacts, at the
# Debian packages, which need a configured build.
touch build/.built-from-sources
mkdir dist
echo "the release before" > dist/SHA256SUMS
check "a run that fails half way fails" fails_saying "build/cmake_install.cmake"
check "the dist/ it found is left as it was" bash -c '[ "$(ls dist)" = SHA256SUMS ] && grep -q "the release before" dist/SHA256SUMS'
check "nothing half-written is left" test ! -e dist.partial
