#!/usr/bin/env bash
# Installs what is needed, builds the Windows module and programs (build-windows/), then checks
# them from the Linux build (ctest -L windows): the module's file with the MinGW binutils, the host
# and render tools under Wine with the Linux reference player on the other end of the link, the
# unit tests as a Windows program, and the standard VST3 checkers as Windows programs. Each test
# runs in a Wine session of its own, one at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
scripts/build.sh
ctest --preset windows
