#!/bin/bash
# The desktop's play log on a full disk (a link to /dev/full): the failure
# reaches standard error at the hand-over to the menu, as the headless runner
# reports it, and the menu is told (a stand-in utility notes its arguments;
# the headless runner names the same arguments in its hand-over line). A log
# that fails at the start (no display) leaves no empty file behind.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir desktop-log
trap stop_desktop_test EXIT
mkdir "$WORK/game"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/game/"
# The game hands over to the utility installed beside it: a stand-in here.
mkdir "$WORK/programs"
cp "$BIN" "$WORK/programs/mazequiz"
BIN=$WORK/programs/mazequiz
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > started.txt\n' > "$WORK/programs/utility"
chmod +x "$WORK/programs/utility"
ln -s /dev/full "$WORK/game/full.jsonl"
cd "$WORK/game" || exit 1

printf '4 esc\n6 "n"\n' > leave.keys
out=$("$BIN" --headless --keys leave.keys --log full.jsonl 2> err.txt)
[ "$out" = "chain: UTILITY.EXE --log-problem 'No space left on device'" ] || fail "headless hand-over: '$out'"
grep -qx 'mazequiz: cannot write the play log full.jsonl: No space left on device' err.txt ||
    fail "headless: standard error does not name the log's failure: '$(cat err.txt)'"
# The menu started with that note shows it (its status rows differ from a plain start).
cp "$GAME_DIR/utility" menu
./menu --headless --until 1 --screen-dump plain.txt > /dev/null 2>&1
./menu --headless --until 1 --screen-dump told.txt --log-problem 'No space left on device' > /dev/null 2>&1
[ -s plain.txt ] && [ -s told.txt ] && ! cmp -s plain.txt told.txt || fail "the menu does not show the note it was handed"
[ "$(head -c $((168 * 321)) plain.txt | md5sum)" = "$(head -c $((168 * 321)) told.txt | md5sum)" ] ||
    fail "the note changed more than the status rows"
if ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null; then
    echo "SKIP: Xvfb or xdotool missing: the desktop was not tried"
    finish "headless play log on a full disk: reported and handed to the menu"
    exit 0
fi

# Without a display the log is never written: no file is left of it.
env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" --log new.jsonl > /dev/null 2>&1
[ ! -e new.jsonl ] || fail "a game without a display left its log file: $(stat -c '%s bytes' new.jsonl)"

start_xvfb 1024x768x24 "$WORK/xvfb.log"
export SDL_AUDIODRIVER=dummy
"$BIN" --log full.jsonl > out.txt 2> err.txt &
GPID=$!
wait_for_window --name '^mazequiz$' || { fail "no window appeared: $(cat err.txt)"; exit 1; }
sleep 2
xdotool windowfocus --sync "$WIN" 2> /dev/null
xdotool key --window "$WIN" Escape
# "n" at "Play again (Y/N)?" (a score of 0 asks no initials).
for _ in $(seq 100); do
    [ -s started.txt ] && break
    xdotool key --window "$WIN" n 2> /dev/null
    sleep 0.2
done
wait "$GPID"
rc=$?
GPID=""
[ $rc -eq 0 ] || fail "the hand-over: exit $rc, $(cat err.txt)"
grep -qx 'mazequiz: cannot write the play log full.jsonl: No space left on device' err.txt ||
    fail "standard error does not name the log's failure: '$(cat err.txt)'"
[ "$(cat started.txt 2> /dev/null)" = "$(printf -- '--log-problem\nNo space left on device')" ] ||
    fail "the menu was not told: '$(cat started.txt 2> /dev/null)'"
[ -L full.jsonl ] || fail "the link to /dev/full was replaced"

finish "desktop play log on a full disk: reported and handed to the menu"
