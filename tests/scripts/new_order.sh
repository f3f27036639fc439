#!/bin/bash
# A new order each game: two Plays from the menu (its default setting) hand
# the game different random starts, which give different first prizes; a
# game replayed with the start its log names is the same game, screen for
# screen; with "the same order every game" Play gives no start, and the game
# without one logs none.
# Arguments: the built game directory, the source directory.
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir new-order
dir=$WORK/game
mkdir -p "$dir"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$GAME_DIR/mazequiz" "$GAME_DIR/utility" "$dir/"

# The start Play hands the game: Play at SECONDS, after a first key at 0.2.
seed_of_play() {
    printf '0.2 down\n0.3 up\n%s enter\n' "$1" >"$WORK/play.keys"
    local out
    out=$("$dir/utility" --headless --dir "$dir" --keys "$WORK/play.keys" 2>&1)
    case "$out" in
        "chain: MAZEQUIZ.EXE --seed "*) echo "${out#chain: MAZEQUIZ.EXE --seed }" ;;
        *) echo "none: $out" ;;
    esac
}
# The first level's prizes of a game (its level_start line) with the given options.
first_prizes() {
    "$BIN" --headless --dir "$dir" --until 4 --log "$WORK/prizes.log" "$@" >/dev/null 2>&1
    grep -o '"prizes":[^}]*' "$WORK/prizes.log"
    rm -f "$WORK/prizes.log"
}

a=$(seed_of_play 0.5)
b=$(seed_of_play 0.9)
case "$a$b" in *none*) fail "Play gave no --seed: $a / $b" ;; esac
[ "$a" != "$b" ] || fail "two Plays gave the same start $a"
pa=$(first_prizes --seed "$a")
pb=$(first_prizes --seed "$b")
[ -n "$pa" ] && [ "$pa" != "$pb" ] || fail "starts $a and $b gave the same first prizes: $pa"
[ "$pa" != "$(first_prizes)" ] || fail "start $a gave the game's own first prizes"

# A game with a question and a capture (at start 77777 the walk meets a
# prize), logged, then replayed with the start the log names: the same log
# and the same last screen.
printf '3 left\n4.0 right\n4.49 left\n5.2 up\n6.44 left\n11.88 enter\n12.9 up\n15.83 left\n19 esc\n' >"$WORK/game.keys"
"$BIN" --headless --dir "$dir" --keys "$WORK/game.keys" --until 24 --seed 77777 --log "$WORK/first.log" \
    --screen-dump "$WORK/first.txt" >/dev/null 2>&1 || fail "the seeded game failed"
logged=$(grep -o '"event":"game_start".*"seed":[0-9]*' "$WORK/first.log" | grep -o '[0-9]*$')
[ "$logged" = 77777 ] || fail "game_start names the start '$logged', not 77777: $(head -1 "$WORK/first.log")"
"$BIN" --headless --dir "$dir" --keys "$WORK/game.keys" --until 24 --seed "$logged" --log "$WORK/again.log" \
    --screen-dump "$WORK/again.txt" >/dev/null 2>&1 || fail "the replay failed"
cmp -s "$WORK/first.log" "$WORK/again.log" || fail "the replay's log differs: $(diff "$WORK/first.log" "$WORK/again.log" | head -4)"
cmp -s "$WORK/first.txt" "$WORK/again.txt" || fail "the replay's last screen differs"
grep -q '"event":"question"' "$WORK/first.log" && grep -q '"event":"capture"' "$WORK/first.log" ||
    fail "the game had no question or no capture: $(cat "$WORK/first.log")"

# The game without --seed logs no start; the menu set to the same order
# every game starts the game without one.
"$BIN" --headless --dir "$dir" --until 3 --log "$WORK/plain.log" >/dev/null 2>&1
grep -q '"seed"' "$WORK/plain.log" && fail "a game without --seed logs a start: $(head -1 "$WORK/plain.log")"
printf 'new_order = off\n' >"$dir/menu.cfg"
c=$(seed_of_play 0.5)
[ "${c#none: }" = "chain: MAZEQUIZ.EXE" ] || fail "with the same order every game Play gave: $c"

finish "a new order each game: starts $a and $b, different first prizes, the replay the same"
