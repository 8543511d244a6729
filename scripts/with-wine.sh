#!/usr/bin/env bash
# Runs a command with Wine ready for the Windows programs: a dedicated prefix
# ($WINEPREFIX, by default build-windows/wine), a virtual display of its own, and, before that display goes away, a wait
# for the wineserver to end, so that no server outlives the session and breaks the next one.
set -euo pipefail
cd "$(dirname "$0")/.."

export WINEPREFIX="${WINEPREFIX:-$PWD/build-windows/wine}"
export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers on the first start.
export WINEDLLOVERRIDES="mscoree,mshtml="

source scripts/lib/display.sh
start_display
trap 'wineserver -k 2>/dev/null || true; stop_display' EXIT

[ -f "$WINEPREFIX/system.reg" ] || wineboot --init >/dev/null 2>&1
wineserver -w

status=0
"$@" || status=$?
wineserver -w
exit $status
