#!/usr/bin/env bash
# What every package check installs: a release in dist/, made by scripts/package.sh from the
# builds as they are now, each file as SHA256SUMS lists it.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh

if [ ! -f dist/SHA256SUMS ]; then
    echo "error: there is no dist/; make it first with scripts/package.sh" >&2
    exit 1
fi
require_build build "Linux build with the Windows checks" scripts/test-windows.sh
require_build build-windows "Windows build" scripts/build-windows.sh
made_after_the_builds() { [ dist/SHA256SUMS -nt build/.built-from-sources ] && [ dist/SHA256SUMS -nt build-windows/.built-from-sources ]; }
check "dist/ was made after the last builds (else: scripts/package.sh)" made_after_the_builds
check "dist/ matches SHA256SUMS" bash -c 'cd dist && sha256sum --check --quiet SHA256SUMS'
