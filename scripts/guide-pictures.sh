#!/usr/bin/env bash
# Draws the pictures of the singer's guide (docs/guide/images) anew from the current build, with
# velmora_render: the window in each state. Never edit them by hand; the test suite checks that
# they show what the current build draws.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh > /dev/null
build/tools/render/velmora_render all docs/guide/images
