#!/usr/bin/env bash
# Installs the release in dist/ (scripts/package.sh) the ways users do and checks each: the
# Windows installer under Wine in a fresh prefix, the Debian packages with lintian and dpkg and on
# a clean Debian 12 (as root, or through sudo), and the per-user install with HOME in a temporary
# folder; then the debug symbols against the stripped modules, a second run of package.sh giving
# the same bytes, package.sh on bad input, and the checks themselves failing when what they check
# is broken. The host tool's integration checks run on the installed bundles, from the Linux test
# build with the Windows checks (scripts/test-windows.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source scripts/lib/packages.sh

if [ ! -f dist/SHA256SUMS ]; then
    echo "error: there is no dist/; make it first with scripts/package.sh" >&2
    exit 1
fi
require_build build "Linux build with the Windows checks" scripts/test-windows.sh
install_packages lintian nsis xdotool x11-apps mmdebstrap gdb
check "dist/ matches SHA256SUMS" bash -c 'cd dist && sha256sum --check --quiet SHA256SUMS'

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
WINEPREFIX="$prefix/wine" scripts/with-wine.sh tests/packaging/windows-installer.sh
tests/packaging/debian-packages.sh
tests/packaging/clean-system.sh
tests/packaging/user-install.sh
tests/packaging/symbols.sh
tests/packaging/package-command.sh
tests/packaging/checks-can-fail.sh
tests/packaging/reproducible.sh
