#!/bin/bash
# Two games of one folder finishing at once: pairs of the real program earn
# a place in the table at the same moment, enter different initials, and
# both entries must be in "his.txt" every time.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir two-games

# Into prize 1 of the first level and a right answer (10 points), Esc, the
# initials and Enter.
for who in aaa bbb; do
    score_keys "$who" > "$WORK/$who.keys"
done
for round in $(seq 20); do
    dir=$WORK/game$round
    mkdir "$dir" && cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$dir/"
    "$BIN" --headless --dir "$dir" --keys "$WORK/aaa.keys" --until 40 > /dev/null 2> "$WORK/a.err" &
    a=$!
    "$BIN" --headless --dir "$dir" --keys "$WORK/bbb.keys" --until 40 > /dev/null 2> "$WORK/b.err"
    rcb=$?
    wait $a
    rca=$?
    [ $rca -eq 0 ] && [ $rcb -eq 0 ] || fail "round $round: exits $rca and $rcb: $(cat "$WORK/a.err" "$WORK/b.err")"
    grep -q '^aaa' "$dir/his.txt" && grep -q '^bbb' "$dir/his.txt" || fail "round $round: an entry was lost: $(tr '\r\n' '  ' < "$dir/his.txt")"
done

finish "two games at once: both entries kept in all 20 rounds"
