#!/usr/bin/env bash
# Installs the cross tools and builds, into build-windows/ (the windows preset of
# CMakePresets.json), the Windows x64 module Velmora.vst3, the Windows programs of the host and
# render tools, and the unit tests as a Windows program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-windows.sh
cmake --preset windows "$@"
cmake --build --preset windows --parallel "$(nproc)"
