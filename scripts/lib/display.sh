# Sourced by the scripts that open windows: start_display starts an Xvfb of its own on a free
# display number and exports DISPLAY. The server keeps its atoms after the last client leaves
# (-noreset), and the window manager's atoms are interned at once: JUCE 7 only looks those up
# and would fail with BadAtom on a bare server. stop_display ends it.

wm_atoms=(WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE _NET_WM_PING
          _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_DIALOG _NET_WM_STATE
          _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_SKIP_TASKBAR _NET_FRAME_EXTENTS
          _NET_WORKAREA _MOTIF_WM_HINTS)

start_display() {
    local number=90
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
    Xvfb ":$number" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
    display_pid=$!
    export DISPLAY=":$number"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    local atom
    for atom in "${wm_atoms[@]}"; do
        xprop -root -f "$atom" 8s -set "$atom" 1 && xprop -root -remove "$atom"
    done
}

stop_display() {
    kill "$display_pid" 2>/dev/null || true
}
