#!/usr/bin/env bash
# scripts/package.sh on bad input, in copies of the sources: it stops with a clear message when a
# build is missing, older than the sources, or not fit to give to users (Debug, a sanitizer);
# when the checkout holds a change or a file its commit does not (its source archive would not
# be the binaries' source); when dpkg-shlibdeps fails, instead of writing an empty Depends; a run
# that fails half way leaves the dist/ it found as it was; and a run interrupted while swapping
# dist/ gets the previous one back. The last ones use the real builds, the others stand-ins.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/checks.sh
source tests/packaging/lib/copy-of-sources.sh

# package_fails_saying PATTERN: package.sh fails and says PATTERN.
package_fails_saying() { fails_saying "$1" scripts/package.sh; }

# stand_in DIR MODULE BUILD_TYPE [CACHE_LINE...]: a build tree with an empty module in its
# bundle, and a cache.
stand_in() {
    local dir=$1 module=$2 type=$3
    shift 3
    rm -rf "$dir"
    mkdir -p "$dir/Velmora_artefacts/$type/VST3/Velmora.vst3/Contents/$(dirname "$module")"
    touch "$dir/Velmora_artefacts/$type/VST3/Velmora.vst3/Contents/$module" "$dir/.built-from-sources"
    printf '%s\n' "CMAKE_BUILD_TYPE:STRING=$type" "$@" > "$dir/CMakeCache.txt"
}

check "a missing Linux build is named" package_fails_saying "error: there is no Linux Velmora.vst3 in build/; build it first with scripts/build.sh"
stand_in build x86_64-linux/Velmora.so Release
check "a missing Windows build is named" package_fails_saying "error: there is no Windows Velmora.vst3 in build-windows/; build it first with scripts/build-windows.sh"
stand_in build-windows x86_64-win/Velmora.vst3 Release
touch -d '1 hour ago' build/.built-from-sources
check "a build older than the sources is named" \
    package_fails_saying "error: the Linux Velmora.vst3 in build/ is older than .*; build it again with scripts/build.sh"
stand_in build x86_64-linux/Velmora.so Debug
check "a Debug build is refused for a release" package_fails_saying "error: build/ is a Debug build; release only a Release or RelWithDebInfo build"
stand_in build x86_64-linux/Velmora.so RelWithDebInfo VELMORA_SANITIZER:STRING=address
check "a sanitizer build is refused for a release" package_fails_saying "error: build/ is built with the address sanitizer; release only a plain build"

# The stand-in builds pass the checks, and the run fails half way, at their empty modules.
stand_in build x86_64-linux/Velmora.so Release
mkdir dist
echo "the release before" > dist/SHA256SUMS
check "a run that fails half way fails" package_fails_saying "Velmora.vst3 has no build id"
check "the dist/ it found is left as it was" bash -c '[ "$(ls dist)" = SHA256SUMS ] && grep -q "the release before" dist/SHA256SUMS'
check "nothing half-written is left" test ! -e dist.partial
mv dist dist.previous
check "a run after one interrupted while swapping dist/ fails again half way" package_fails_saying "Velmora.vst3 has no build id"
check "and has put the previous dist/ back, whole" bash -c '[ ! -e dist.previous ] && grep -q "the release before" dist/SHA256SUMS'

# The real builds, from a checkout that is not its commit, then with a dpkg-shlibdeps that fails.
use_the_real_builds
echo "// a change not committed" >> plugin/BalanceProcessor.cpp
touch -r "$sources/plugin/BalanceProcessor.cpp" plugin/BalanceProcessor.cpp # not newer than the build
check "a change not committed is refused" package_fails_saying "error: the checkout differs from its last commit"
check "and named" package_fails_saying " M plugin/BalanceProcessor.cpp"
git checkout -q plugin/BalanceProcessor.cpp
touch -r "$sources/plugin/BalanceProcessor.cpp" plugin/BalanceProcessor.cpp
echo "a note" > notes.txt
check "a file not committed is refused, and named" package_fails_saying "?? notes.txt"
rm notes.txt
stub dpkg-shlibdeps 2 "dpkg-shlibdeps: error: cannot find library"
PATH="$stubs:$PATH" check "a failing dpkg-shlibdeps stops the release" package_fails_saying "error: dpkg-shlibdeps failed for velmora"
check "and leaves dist/ as it was" grep -q "the release before" dist/SHA256SUMS
