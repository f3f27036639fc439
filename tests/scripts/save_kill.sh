#!/bin/bash
# The high-score table at game over when nothing can be written: the real
# program under a file size limit of 0 (writes fail with EFBIG) earns a place
# in the table, enters initials, and must end with "Disk full", exit status 1,
# and the old "his.txt" byte for byte, with no temporary file left behind.
# The same walk without the limit saves the new table.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir save-kill

# Into prize 1 of the first level and a right answer (10 points), Esc, the
# initials "abc" and Enter.
cat > "$WORK/keys.txt" <<'KEYS'
3 left
4.0 right
4.5 left
5.2 up
6.5 left
12 enter
16 esc
18 "abc"
19 enter
KEYS
OLD=$'OLD\r\n 5 \r\nAB\r\n 4 \r\nCD\r\n 3 \r\nEF\r\n 2 \r\nGH\r\n 1 \r\n\x1a'
NEW=$'abc\r\n 10 \r\nOLD\r\n 5 \r\nAB\r\n 4 \r\nCD\r\n 3 \r\nEF\r\n 2 \r\n\x1a'

setup() {
    mkdir "$1"
    cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$1/"
    printf '%s' "$OLD" > "$1/his.txt"
}

# 1. A full disk: the limit applies to the game alone; its standard error goes
# through a pipe, which the limit does not touch.
setup "$WORK/full"
{ (ulimit -f 0; exec "$BIN" --headless --dir "$WORK/full" --keys "$WORK/keys.txt" --until 40 2>&1 >/dev/null); echo "exit $?"; } |
    cat > "$WORK/full.out"
expected=$'Disk full at address enterHighScore:closeAllFiles\nexit 1'
[ "$(cat "$WORK/full.out")" = "$expected" ] || fail "full disk: got '$(cat "$WORK/full.out")'"
[ "$(cat "$WORK/full/his.txt")" = "$OLD" ] || fail "full disk: his.txt changed: $(od -c "$WORK/full/his.txt" | head -3)"
leftovers=$(find "$WORK/full" -name '*.tmp*')
[ -z "$leftovers" ] || fail "full disk: temporary files left: $leftovers"

# 2. The same game with room to write stores the new table in the game's format.
setup "$WORK/room"
"$BIN" --headless --dir "$WORK/room" --keys "$WORK/keys.txt" --until 40 > /dev/null 2> "$WORK/room.err"
rc=$?
[ $rc -eq 0 ] || fail "with room: exit $rc, $(cat "$WORK/room.err")"
[ "$(cat "$WORK/room/his.txt")" = "$NEW" ] || fail "with room: his.txt is $(od -c "$WORK/room/his.txt" | head -4)"

finish "save at game over: all checks passed"
