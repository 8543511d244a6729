#!/usr/bin/env bash
# Loads the built Velmora.vst3 as a host would: what it reports, and audio through it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh
host=$(find build/tools -type f -name velmora_host -perm -u+x | head -n 1)
bundle=$(linux_bundle)
"$host" info "$bundle"
"$host" stream "$bundle" --tone 200:-18:2 --channels 2 --check-passthrough
