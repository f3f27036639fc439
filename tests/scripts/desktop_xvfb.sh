#!/bin/bash
# The desktop program under a virtual X server: real key events through
# xdotool reach the game (Esc ends the game, the play log shows it), F12
# saves a screenshot in the user's Pictures folder, and SIGTERM ends the program with 0. The game runs with
# the machine's own sound: where it has none, the game's line saying so is
# all that standard error shows (no sound library's own lines before it).
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
if ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null; then
    echo "SKIP: Xvfb or xdotool missing"; exit 0
fi
require_built_game
SRC_DIR=$(cd "$2" && pwd)

make_work_dir desktop
trap stop_desktop_test EXIT
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/"
cd "$WORK"

start_xvfb 1280x1024x24 xvfb.log
export SDL_AUDIODRIVER=dummy
# A user whose Pictures folder is renamed, as the desktop's user folders may name it.
mkdir -p home/Bilder home/.config
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >home/.config/user-dirs.dirs
export HOME=$WORK/home XDG_CONFIG_HOME=

env -u SDL_AUDIODRIVER "$BIN" --log play.log > out.txt 2> err.txt &
GPID=$!
wait_for_game play.log || { fail "no window appeared: $(cat err.txt)"; exit 1; }
grep -q '"event":"level_start"' play.log || fail "the game did not start a level: $(cat err.txt)"
xdotool windowfocus --sync "$WIN" 2> /dev/null

# F12: a screenshot in the Pictures folder, the screen in its colours.
xdotool key --window "$WIN" F12
for _ in $(seq 30); do [ -s home/Bilder/mazequiz-000.png ] && break; sleep 0.1; done
if [ -s home/Bilder/mazequiz-000.png ]; then
    head -c 8 home/Bilder/mazequiz-000.png | od -An -c | grep -q 'P   N   G' || fail "mazequiz-000.png is no PNG"
else
    fail "F12 saved no mazequiz-000.png in the Pictures folder: $(ls)"
fi
xdotool key --window "$WIN" F12
for _ in $(seq 30); do [ -s home/Bilder/mazequiz-001.png ] && break; sleep 0.1; done
[ -s home/Bilder/mazequiz-001.png ] || fail "a second F12 did not save mazequiz-001.png"
ls mazequiz-*.png >/dev/null 2>&1 && fail "a screenshot went to the game's folder"

# Esc reaches the game: the game ends and the log shows it.
xdotool key --window "$WIN" Escape
for _ in $(seq 50); do grep -q '"event":"game_over"' play.log && break; sleep 0.1; done
grep -q '"event":"game_over"' play.log || fail "Esc did not end the game: $(tail -2 play.log)"

# Being told to end (SIGTERM, as a session ending sends it) ends the program at once with 0.
kill -TERM "$GPID"
for _ in $(seq 50); do kill -0 "$GPID" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$GPID" 2> /dev/null; then
    fail "the program did not end on SIGTERM"
else
    wait "$GPID"; rc=$?
    GPID=""
    [ $rc -eq 0 ] || fail "SIGTERM: exit $rc, $(cat err.txt)"
fi
grep -qv '^mazequiz: no audio device (.*); playing on without sound$' err.txt &&
    fail "standard error says more than the game's line on its sound: $(cat err.txt)"

# The menu's window carries the game's name too: its title and the window
# class the desktop entry's StartupWMClass names.
cp "$GAME_DIR/utility" "$WORK/"
./utility > out.txt 2> err.txt &
GPID=$!
if ! wait_for_window --pid "$GPID"; then
    fail "the menu showed no window: $(cat err.txt)"
else
    [ "$(xdotool getwindowname "$WIN")" = mazequiz ] || fail "the menu's window is called '$(xdotool getwindowname "$WIN")'"
    if command -v xprop > /dev/null; then
        class=$(xprop -id "$WIN" WM_CLASS)
        [ "$class" = 'WM_CLASS(STRING) = "mazequiz", "mazequiz"' ] || fail "the menu's window class: $class"
    fi
    grep -qx 'StartupWMClass=mazequiz' "$SRC_DIR/packaging/mazequiz.desktop" || fail "the desktop entry names another window class"
fi
kill -TERM "$GPID"
wait "$GPID"
GPID=""

finish "desktop under Xvfb: all checks passed"
