#!/bin/bash
# The programs without a display: a message on standard error and status 1
# (not an unseen run on SDL's offscreen driver), unless --headless; the menu's
# own keys in `utility --help`; `export` of files it cannot export fails.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir displays
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/"
cd "$WORK"

# A display number nobody serves.
for n in $(seq 200 260); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { NODISP=:$n; break; }
done
for prog in mazequiz utility; do
    for how in "unset" "DISPLAY=$NODISP"; do
        if [ "$how" = unset ]; then
            env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$GAME_DIR/$prog" > out.txt 2> err.txt
        else
            env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$how" timeout 20 "$GAME_DIR/$prog" > out.txt 2> err.txt
        fi
        rc=$?
        [ $rc -eq 1 ] || fail "$prog with display $how: exit $rc (124: it ran on without a window)"
        grep -q "^$prog: .*display" err.txt || fail "$prog with display $how: no message: $(cat err.txt)"
    done
    env -u DISPLAY -u WAYLAND_DISPLAY "$GAME_DIR/$prog" --headless --until 2 > /dev/null 2> err.txt
    rc=$?
    [ $rc -eq 0 ] || fail "$prog --headless without a display: exit $rc, $(cat err.txt)"
done

"$GAME_DIR/utility" --help > help.txt
grep -q "Enter opens or edits" help.txt && ! grep -q "arrows steer" help.txt \
    || fail "utility --help does not list the menu's keys: $(tail -4 help.txt)"
"$GAME_DIR/mazequiz" --help | grep -q "arrows steer" || fail "mazequiz --help lost the game's keys"

# export: files it cannot export end with status 1 and say why.
mkdir -p bad/mz.dat
mkdir -p empty && : > empty/mz.dat
printf 'garbage' > empty/set0.dat
for f in his.txt empty/mz.dat empty/set0.dat bad/mz.dat no-such-file.dat; do
    "$GAME_DIR/mazequiz-content" export "$f" out > out.txt 2>&1
    rc=$?
    [ $rc -eq 1 ] || fail "export $f: exit $rc"
    [ -s out.txt ] || fail "export $f: no message"
done
"$GAME_DIR/mazequiz-content" export mz.dat out > /dev/null || fail "export of the delivered mz.dat failed"

finish "odd displays and options: all checks passed"
