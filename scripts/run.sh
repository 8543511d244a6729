#!/usr/bin/env bash
# A fresh machine's main job: install, build Velmora.vst3, check it in a host, then measure a
# singer against a song with it, end to end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
scripts/smoke-test.sh
echo
scripts/demo.sh
echo
source scripts/lib/builds.sh
echo "Velmora.vst3: $PWD/$(bundle_of build)"
