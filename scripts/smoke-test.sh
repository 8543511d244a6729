#!/usr/bin/env bash
# A smoke test of the built Velmora.vst3 in the host tool, as a host loads it: what it reports,
# and audio through it, bit-exact. (The standard VST3 checkers are scripts/vst3-checkers.sh.)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh
host=$(host_tool_of build)
bundle=$(bundle_of build)
"$host" info "$bundle"
"$host" stream "$bundle" --tone 200:-18:2 --channels 2 --check-passthrough
