#!/usr/bin/env bash
# A fresh machine's main job: install, build Velmora.vst3, check it in a host, then measure a
# singer against a song with it, end to end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
scripts/validate.sh
echo
scripts/demo.sh
echo
echo "Velmora.vst3: $(find "$PWD/build" -type d -name Velmora.vst3 | head -n 1)"
