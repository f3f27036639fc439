#!/bin/bash
# The desktop hand-over to the menu with a relative --dir: started from the
# parent folder as "mazequiz --dir rel", Esc and "n" must start the utility
# installed beside the game (a stand-in here that notes where it ran) in the
# game folder, never the one a game folder holds. A utility the
# system cannot start leaves the window open with "Error in EXE file" on the
# screen, as a headless run of the same game shows it, and the system's
# reason on standard error.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
if ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null; then
    echo "SKIP: Xvfb or xdotool missing"; exit 0
fi
require_built_game

make_work_dir desktop-chain
trap stop_desktop_test EXIT
mkdir "$WORK/rel"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/rel/"
mkdir "$WORK/programs"
cp "$BIN" "$WORK/programs/mazequiz"
BIN=$WORK/programs/mazequiz
printf '#!/bin/sh\npwd > started.txt\n' > "$WORK/programs/utility"
printf '#!/bin/sh\ntouch planted.txt\n' > "$WORK/rel/utility"
chmod +x "$WORK/programs/utility" "$WORK/rel/utility"
cd "$WORK"

start_xvfb 1024x768x24 xvfb.log
export SDL_AUDIODRIVER=dummy

# Starts the game in rel (GPID, its window WIN), waits for the first level,
# ends the game with Esc and answers "n" to leave. False without a window.
play_and_leave() {
    rm -f play.log
    "$BIN" --dir rel --log play.log > out.txt 2> err.txt &
    GPID=$!
    wait_for_game play.log || return 1
    xdotool windowfocus --sync "$WIN" 2> /dev/null
    xdotool key --window "$WIN" Escape
    for _ in $(seq 50); do grep -q '"event":"game_over"' play.log && break; sleep 0.1; done
    xdotool key --window "$WIN" n 2> /dev/null
    return 0
}

play_and_leave || { fail "no window appeared: $(cat err.txt)"; exit 1; }
for _ in $(seq 100); do [ -s rel/started.txt ] && break; sleep 0.1; done
wait "$GPID"; rc=$?
GPID=""
[ $rc -eq 0 ] || fail "the hand-over: exit $rc, $(cat err.txt)"
[ "$(cat rel/started.txt 2> /dev/null)" = "$WORK/rel" ] || fail "utility did not start in the game folder: $(cat err.txt)"
[ -e rel/planted.txt ] && fail "the game folder's utility was started"

# A damaged utility: bytes of no program format, with the run bit.
printf '\0\223\376garbage\002\177' > programs/utility
play_and_leave || { fail "no window appeared for the damaged utility: $(cat err.txt)"; exit 1; }
for _ in $(seq 100); do grep -q 'Error in EXE file' err.txt && break; sleep 0.1; done
if ! xdotool search --name '^mazequiz$' > /dev/null 2>&1; then
    fail "the window closed at the damaged utility: $(cat err.txt)"
else
    # F12 takes the screen with the message; a key then ends the program.
    xdotool key --window "$WIN" F12
    for _ in $(seq 30); do [ -s mazequiz-000.png ] && break; sleep 0.1; done
    for _ in $(seq 30); do kill -0 "$GPID" 2> /dev/null || break; xdotool key --window "$WIN" space 2> /dev/null; sleep 0.1; done
fi
wait "$GPID"; rc=$?
GPID=""
[ $rc -eq 1 ] || fail "the damaged utility: exit $rc, expected 1"
# Standard error: the message and the reason (the dummy audio driver's note aside).
[ "$(grep -v 'no audio device' err.txt)" = "$(printf 'Error in EXE file\nutility: Exec format error')" ] ||
    fail "the damaged utility: stderr '$(cat err.txt)'"
# The same game headless ends on the same screen.
printf '5 esc\n8 "n"\n' > leave.keys
"$BIN" --headless --dir rel --keys leave.keys --until 60 --screenshot headless.png > /dev/null 2>&1
if [ ! -s mazequiz-000.png ]; then
    fail "F12 saved no screenshot of the message"
elif ! cmp -s mazequiz-000.png headless.png; then
    fail "the desktop's screen with the message differs from the headless one"
fi

finish "desktop hand-over with a relative --dir, and a damaged utility: all checks passed"
