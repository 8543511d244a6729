#!/usr/bin/env bash
# Regenerates docs/accuracy.md: the recommendation's error over a grid of singers and rooms.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh > /dev/null
build/tools/accuracy/velmora_accuracy --out docs/accuracy.md
