#!/usr/bin/env bash
# A fresh machine's main job: install, build Velmora.vst3 and show it working in a host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
scripts/validate.sh
echo
echo "Velmora.vst3: $(find "$PWD/build" -type d -name Velmora.vst3 | head -n 1)"
