#!/usr/bin/env bash
# Installs what is needed, builds the Windows module and programs (build-windows/), then checks
# them from the Linux build: the module's file with the MinGW binutils, and the host and render
# tools under Wine, with the Linux reference player on the other end of the link; then the
# standard VST3 checkers, as Windows programs under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
scripts/build.sh
scripts/with-wine.sh ctest --preset windows
scripts/vst3-checkers.sh windows
