#!/usr/bin/env bash
# Installs the release in dist/ (scripts/package.sh) the ways users do and checks each
# (tests/packaging, ctest -L package): the Windows installer under Wine in a fresh prefix, the
# Debian packages with lintian and dpkg and on a clean Debian 12 (as root, or through sudo), and
# the per-user install with HOME in a temporary folder; then the debug symbols against the
# stripped modules, a second run of package.sh giving the same bytes, package.sh on bad input,
# and the checks themselves failing when what they check is broken. The host tool's integration
# checks run on the installed bundles, from the Linux test build with the Windows checks
# (scripts/test-windows.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh

install_packages lintian nsis xdotool x11-apps mmdebstrap gdb binutils-mingw-w64-x86-64
# The release first, here too: a dist/ that is missing, stale or altered stops the run before
# any check installs it.
tests/packaging/release.sh
ctest --preset package
