#!/usr/bin/env bash
# Installs the release in dist/ (scripts/package.sh) the ways users do and checks each: the
# Windows installer under Wine in a fresh prefix, the Debian packages with lintian and dpkg (as
# root, or through sudo), and the per-user install with HOME in a temporary folder. The host
# tool's integration checks run on the installed bundles, from the Linux test build with the
# Windows checks (scripts/test-windows.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh
source scripts/lib/packages.sh

if [ ! -f dist/SHA256SUMS ]; then
    echo "error: there is no dist/; make it first with scripts/package.sh" >&2
    exit 1
fi
require_build build "Linux build with the Windows checks" scripts/test-windows.sh
install_packages lintian
(cd dist && sha256sum --check --quiet SHA256SUMS) && echo "ok: dist/ matches SHA256SUMS"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
WINEPREFIX="$prefix/wine" scripts/with-wine.sh tests/packaging/windows-installer.sh
tests/packaging/debian-packages.sh
tests/packaging/user-install.sh
