#!/usr/bin/env bash
# The per-user install, without root, with HOME in a temporary folder: the bundle lands in
# ~/.vst3, loads in the host tool, is replaced by a second install and removed by --uninstall,
# which leaves the user's other plug-ins alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/checks.sh

HOME=$(mktemp -d)
export HOME
trap 'rm -rf "$HOME"' EXIT
installed="$HOME/.vst3/Velmora.vst3"
source scripts/lib/builds.sh
host=$(host_tool_of build)

mkdir -p "$HOME/.vst3/Other.vst3" && echo "another plug-in" > "$HOME/.vst3/Other.vst3/module"
host_loads_it() { "$host" info "$installed" | grep -q '^name: Velmora$'; }
check "install into ~/.vst3" scripts/install-user.sh
check "the installed bundle loads in the host tool" host_loads_it
touch "$installed/Contents/x86_64-linux/left-by-an-older-version.so"
check "install again over it" scripts/install-user.sh
check "nothing stale is left" test ! -e "$installed/Contents/x86_64-linux/left-by-an-older-version.so"
check "uninstall" scripts/install-user.sh --uninstall
check "the bundle is gone" test ! -e "$installed"
check "another plug-in stays" test -f "$HOME/.vst3/Other.vst3/module"
