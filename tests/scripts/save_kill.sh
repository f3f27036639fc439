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
score_keys abc > "$WORK/keys.txt"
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
expected=$'Disk full at address enterHighScore:closeAllFiles:his.txt\nhis.txt: File too large\nexit 1'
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

# 3. A table without write permission is not replaced: the game says so at
# the open, and the file keeps its bytes and its mode.
setup "$WORK/readonly"
chmod 444 "$WORK/readonly/his.txt"
"$BIN" --headless --dir "$WORK/readonly" --keys "$WORK/keys.txt" --until 40 > /dev/null 2> "$WORK/readonly.err"
rc=$?
[ $rc -eq 1 ] || fail "read-only: exit $rc"
expected=$'Too many files at address enterHighScore:openTextFile:his.txt\nhis.txt: read-only'
[ "$(cat "$WORK/readonly.err")" = "$expected" ] || fail "read-only: stderr '$(cat "$WORK/readonly.err")'"
[ "$(cat "$WORK/readonly/his.txt")" = "$OLD" ] || fail "read-only: his.txt changed"
[ "$(stat -c %a "$WORK/readonly/his.txt")" = 444 ] || fail "read-only: mode now $(stat -c %a "$WORK/readonly/his.txt")"

# 4. A replaced table keeps its mode (600 stays 600, not the usual 644).
setup "$WORK/private"
chmod 600 "$WORK/private/his.txt"
"$BIN" --headless --dir "$WORK/private" --keys "$WORK/keys.txt" --until 40 > /dev/null 2>&1 || fail "mode 600: the save failed"
[ "$(cat "$WORK/private/his.txt")" = "$NEW" ] || fail "mode 600: his.txt not saved"
[ "$(stat -c %a "$WORK/private/his.txt")" = 600 ] || fail "mode 600: mode now $(stat -c %a "$WORK/private/his.txt")"

# 5. A link planted at the name earlier versions gave the temporary file
# ("his.txt.tmp" and the game's process number, known here because the
# shell that plants it becomes the game) is never followed nor removed.
setup "$WORK/planted"
echo precious > "$WORK/precious.txt"
sh -c 'ln -s "$1/precious.txt" "$1/planted/his.txt.tmp$$" && exec "$2" --headless --dir "$1/planted" --keys "$1/keys.txt" --until 40' \
    sh "$WORK" "$BIN" > /dev/null 2>&1 || fail "planted link: the save failed"
[ "$(cat "$WORK/precious.txt")" = precious ] || fail "planted link: the link was followed"
[ "$(cat "$WORK/planted/his.txt")" = "$NEW" ] || fail "planted link: his.txt not saved"
[ "$(find "$WORK/planted" -name 'his.txt.tmp*' -type l | wc -l)" = 1 ] || fail "planted link: removed"

finish "save at game over: all checks passed"
