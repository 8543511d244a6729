#!/usr/bin/env bash
# The package checks themselves, each shown failing when what it checks is broken on purpose, in
# a copy of the sources with the real builds and release: a dist/ whose file no longer matches
# SHA256SUMS, lintian failing or crashing, and `wine reg` failing under the installer's registry
# checks.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/checks.sh
source tests/packaging/lib/copy-of-sources.sh

use_the_real_builds
cp -r "$sources/dist" dist
# stub NAME EXIT_CODE MESSAGE: a command of that name, first on the PATH, that prints MESSAGE on
# the error stream and ends with EXIT_CODE.
stub() {
    mkdir -p stubs
    printf '#!/bin/sh\necho "%s" >&2\nexit %s\n' "$3" "$2" > "stubs/$1"
    chmod +x "stubs/$1"
}

cp dist/velmora_*_amd64.deb dist/intact.deb
printf 'X' >> dist/velmora_*_amd64.deb
check "a file that no longer matches SHA256SUMS fails the package checks" \
    fails_saying "FAILED: dist/ matches SHA256SUMS" scripts/test-packages.sh
mv dist/intact.deb dist/velmora_*_amd64.deb

stub lintian 2 "lintian: internal error"
check "lintian crashing fails the Debian package checks" \
    env PATH="$PWD/stubs:$PATH" bash -c 'source tests/packaging/lib/lintian.sh; ! lintian_finds_no_error dist/*.deb'
stub lintian 1 "E: velmora: some-error"
check "lintian finding an error fails them" \
    env PATH="$PWD/stubs:$PATH" bash -c 'source tests/packaging/lib/lintian.sh; ! lintian_finds_no_error dist/*.deb'

stub wine 1 "wine: could not load kernel32.dll"
registry_checks_fail() {
    source tests/packaging/lib/registry.sh
    ! has_no_key && ! is_value DisplayVersion "" && ! registry_value DisplayVersion
}
check "wine reg failing fails the installer's registry checks" env PATH="$PWD/stubs:$PATH" bash -c "$(declare -f registry_checks_fail); registry_checks_fail"
