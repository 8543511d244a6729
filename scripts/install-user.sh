#!/usr/bin/env bash
# Installs the plug-in built in build/ for the current user alone, without root, as
# ~/.vst3/Velmora.vst3, where Linux VST3 hosts look; one installed before is replaced.
# --uninstall removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/builds.sh

target="${HOME:?HOME is not set}/.vst3/Velmora.vst3"
case "${1:-}" in
    --uninstall) rm -rf "$target"; echo "removed $target"; exit 0 ;;
    "") ;;
    *) echo "usage: scripts/install-user.sh [--uninstall]" >&2; exit 2 ;;
esac

require_release_build build "Linux Velmora.vst3" scripts/build.sh
bundle=$(bundle_of build)
# Staged beside the target under a name no host scans, then swapped in.
staged="$target.installing"
trap 'rm -rf "$staged"' EXIT
mkdir -p "$(dirname "$target")"
rm -rf "$staged"
cp -r "$bundle" "$staged"
strip_for_release "$staged/Contents/x86_64-linux/Velmora.so"
rm -rf "$target"
mv "$staged" "$target"
echo "installed $target"
