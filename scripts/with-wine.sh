#!/usr/bin/env bash
# scripts/with-wine.sh [--fresh-prefix] COMMAND...: runs a command with Wine ready for the Windows
# programs: a dedicated prefix ($WINEPREFIX, by default build-windows/wine; with --fresh-prefix a
# new one in a temporary folder, removed afterwards), a virtual display of its own, and, before
# that display goes away, a wait for the wineserver to end, so that no server outlives the
# session and breaks the next one.
set -euo pipefail
cd "$(dirname "$0")/.."

fresh=
if [ "${1:-}" = --fresh-prefix ]; then
    fresh=$(mktemp -d)
    export WINEPREFIX="$fresh/wine"
    shift
fi
export WINEPREFIX="${WINEPREFIX:-$PWD/build-windows/wine}"
export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers on the first start.
export WINEDLLOVERRIDES="mscoree,mshtml="

source scripts/lib/display.sh
start_display
trap 'wineserver -k 2>/dev/null || true; stop_display; [ -z "$fresh" ] || rm -rf "$fresh"' EXIT

# Every wait on Wine has a deadline: a server that never ends fails the session, naming it.
wait_for_wineserver() {
    timeout 120 wineserver -w || { echo "error: the wineserver of $WINEPREFIX did not end within 120 s" >&2; return 1; }
}
[ -f "$WINEPREFIX/system.reg" ] || timeout 600 wineboot --init >/dev/null 2>&1 ||
    { echo "error: wineboot could not make the prefix $WINEPREFIX within 600 s" >&2; exit 1; }
wait_for_wineserver

status=0
"$@" || status=$?
wait_for_wineserver || status=1
exit $status
