#!/bin/bash
# The desktop hand-over to the menu with a relative --dir: started from the
# parent folder as "mazequiz --dir rel", Esc and "n" must start rel/utility
# in the game folder (a stand-in here that notes where it ran).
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
printf '#!/bin/sh\npwd > started.txt\n' > "$WORK/rel/utility"
chmod +x "$WORK/rel/utility"
cd "$WORK"

start_xvfb 1024x768x24 xvfb.log
export SDL_AUDIODRIVER=dummy

"$BIN" --dir rel --log play.log > out.txt 2> err.txt &
GPID=$!
WIN=""
for _ in $(seq 100); do
    WIN=$(xdotool search --name '^mazequiz$' 2> /dev/null | head -1)
    [ -n "$WIN" ] && grep -q '"event":"level_start"' play.log 2> /dev/null && break
    sleep 0.1
done
[ -n "$WIN" ] || { fail "no window appeared: $(cat err.txt)"; exit 1; }
xdotool windowfocus --sync "$WIN" 2> /dev/null
xdotool key --window "$WIN" Escape
for _ in $(seq 50); do grep -q '"event":"game_over"' play.log && break; sleep 0.1; done
xdotool key --window "$WIN" n 2> /dev/null
for _ in $(seq 100); do [ -s rel/started.txt ] && break; sleep 0.1; done
wait "$GPID"; rc=$?
GPID=""
[ $rc -eq 0 ] || fail "the hand-over: exit $rc, $(cat err.txt)"
[ "$(cat rel/started.txt 2> /dev/null)" = "$WORK/rel" ] || fail "utility did not start in the game folder: $(cat err.txt)"

finish "desktop hand-over with a relative --dir: all checks passed"
