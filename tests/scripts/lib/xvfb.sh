# start_xvfb SIZE LOG: starts a virtual X server of SIZE (e.g. 1280x1024x24) on
# a display number the server picks itself, so that tests running side by side
# never race for one; sets DISP and XPID and exports DISPLAY. The test's
# session is that server alone (no WAYLAND_DISPLAY), with a runtime folder as
# a login gives one (XDG_RUNTIME_DIR, mode 0700) where the caller has none of
# its own: when an X connection fails and SDL tries Wayland instead, the
# Wayland library would otherwise say on standard error that it is missing.
# XVFB_ARGS adds options of the server.
# The folder is made in WORK when that is set, else in /tmp (OWN_RUNTIME_DIR,
# removed by stop_xvfb).
OWN_RUNTIME_DIR=""
start_xvfb() {
    local numfile
    unset WAYLAND_DISPLAY
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ "${XDG_RUNTIME_DIR#/}" = "$XDG_RUNTIME_DIR" ] ||
        [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
        OWN_RUNTIME_DIR=$(mktemp -d "${WORK:-/tmp}/mq-runtime-XXXXXX")
        chmod 700 "$OWN_RUNTIME_DIR"
        export XDG_RUNTIME_DIR=$OWN_RUNTIME_DIR
    fi
    numfile=$(mktemp)
    # shellcheck disable=SC2086  # XVFB_ARGS: more options, word by word (e.g. "-extension MIT-SHM")
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp ${XVFB_ARGS:-} 3> "$numfile" > "$2" 2>&1 &
    XPID=$!
    for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.1; done
    DISP=":$(tr -d '[:space:]' < "$numfile")"
    rm -f "$numfile"
    export DISPLAY=$DISP
}

# Ends the X server (XPID) when it still runs and removes the runtime folder
# start_xvfb made.
XPID=""
stop_xvfb() {
    [ -n "$XPID" ] && kill "$XPID" 2> /dev/null
    [ -n "$OWN_RUNTIME_DIR" ] && rm -rf "$OWN_RUNTIME_DIR"
}

# The desktop tests' exit trap: ends the program under test (GPID) and the
# X server when they still run, and removes WORK.
GPID=""
stop_desktop_test() {
    [ -n "$GPID" ] && kill "$GPID" 2> /dev/null
    stop_xvfb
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
