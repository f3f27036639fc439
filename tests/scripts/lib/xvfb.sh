# start_xvfb SIZE LOG: starts a virtual X server of SIZE (e.g. 1280x1024x24) on
# a display number the server picks itself, so that tests running side by side
# never race for one; sets DISP and XPID and exports DISPLAY.
start_xvfb() {
    local numfile
    numfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3> "$numfile" > "$2" 2>&1 &
    XPID=$!
    for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.1; done
    DISP=":$(tr -d '[:space:]' < "$numfile")"
    rm -f "$numfile"
    export DISPLAY=$DISP
}

# The desktop tests' exit trap: ends the program under test (GPID) and the
# X server (XPID) when they still run, and removes WORK.
XPID=""
GPID=""
stop_desktop_test() {
    [ -n "$GPID" ] && kill "$GPID" 2> /dev/null
    [ -n "$XPID" ] && kill "$XPID" 2> /dev/null
    rm -rf "$WORK"
}

# wait_for_window SEARCH...: waits up to 10 s for a window that
# `xdotool search SEARCH...` finds and sets WIN to it; false when none came.
# A further test may be given in WAIT_ALSO (a command), which must pass too.
wait_for_window() {
    WIN=""
    for _ in $(seq 100); do
        WIN=$(xdotool search "$@" 2> /dev/null | head -1)
        [ -n "$WIN" ] && { [ -z "${WAIT_ALSO:-}" ] || eval "$WAIT_ALSO"; } && break
        sleep 0.1
    done
    [ -n "$WIN" ]
}

# wait_for_game LOG: waits up to 10 s for the game's window (WIN) and the
# first level in the play log LOG; false when no window appeared.
wait_for_game() {
    WAIT_ALSO="grep -q '\"event\":\"level_start\"' '$1' 2> /dev/null" wait_for_window --name '^mazequiz$'
}
