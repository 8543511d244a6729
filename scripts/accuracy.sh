#!/usr/bin/env bash
# Regenerates docs/accuracy.md and docs/images/accuracy-errors.png: 300 songs sung by FluidSynth's
# voices, each measured offline by the plug-in's own code at the default settings and at the
# settings a singer controls (about three minutes on 2 cores after the build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh > /dev/null
build/tools/accuracy/velmora_accuracy --songs 300 --out docs/accuracy.md
