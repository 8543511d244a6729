# Sourced by the scripts that open windows: start_display starts an Xvfb of its own and exports
# DISPLAY. It takes the first free display number from 90 (a program without DISPLAY, JUCE's
# among them, goes to :0): the server says the number once it listens (-displayfd), or exits when
# another took it first, and the next is tried, so that sessions started at once never share
# one. It keeps its atoms after the last client leaves (-noreset), and the window manager's atoms
# are interned at once: JUCE 7 only looks those up and would fail with BadAtom on a bare server.
# stop_display ends it.

wm_atoms=(WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING
          _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_DIALOG _NET_WM_STATE
          _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_SKIP_TASKBAR _NET_FRAME_EXTENTS
          _NET_WORKAREA _MOTIF_WM_HINTS)

start_display() {
    local number said _
    display_pid=
    said=$(mktemp)
    for number in $(seq 90 189); do
        [ ! -e "/tmp/.X$number-lock" ] || continue
        Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$said" >/dev/null 2>&1 &
        display_pid=$!
        for _ in $(seq 300); do
            [ ! -s "$said" ] && kill -0 "$display_pid" 2>/dev/null || break
            sleep 0.1
        done
        [ ! -s "$said" ] || break
        kill "$display_pid" 2>/dev/null || true
    done
    rm -f "$said"
    kill -0 "$display_pid" 2>/dev/null || { echo "error: no Xvfb could start" >&2; return 1; }
    export DISPLAY=":$number"
    local atom
    for atom in "${wm_atoms[@]}"; do
        xprop -root -f "$atom" 8s -set "$atom" 1 && xprop -root -remove "$atom"
    done
}

stop_display() {
    kill "$display_pid" 2>/dev/null || true
}
