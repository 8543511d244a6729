#!/usr/bin/env bash
# scripts/smoke-test.sh [BUILD_DIR]: a smoke test of the built Velmora.vst3 (build/'s by default)
# in that build's host tool, as a host loads it: what it reports, and audio through it,
# bit-exact. (The standard VST3 checkers are scripts/vst3-checkers.sh.)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
build=${1:-build}
host=$(host_tool_of "$build")
bundle=$(bundle_of "$build")
within 60 "velmora_host info" "$host" info "$bundle"
within 60 "velmora_host stream" "$host" stream "$bundle" --tone 200:-18:2 --channels 2 --check-passthrough
