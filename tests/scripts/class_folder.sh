#!/bin/bash
# A class's shared game folder (its group may write it, the set-group-ID bit
# set) played by two real accounts with a strict umask: both pupils play from
# the menu with the play log on and both logs are in logs/; what either makes
# there is the group's; two games finishing at once keep both scores; a lock
# file of the old kind (another pupil's, 644) still locks, one that cannot be
# used keeps the table and says so; a dangling link at the log's name is
# passed by; a log folder the pupil may not write is named by the menu,
# which offers to play without a log.
# Arguments: the built game directory, the source directory. A system test
# (MQ_SYSTEM_TESTS=1): needs root to make the accounts, which the programs
# themselves never run as here.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: making the pupils' accounts needs root"; exit 0
fi
system_test "the class folder's accounts"
make_work_dir class-folder
chmod 755 "$WORK"
tag=$$
group=mqclass$tag
pupils=(mqanna$tag mqben$tag)
cleanup() {
    for u in "${pupils[@]}"; do userdel "$u" 2> /dev/null; done
    groupdel "$group" 2> /dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
groupadd "$group" || { echo "FAIL: cannot make the group"; exit 1; }
names=(Anna Ben)
for i in 0 1; do
    # No group of their own: the primary group is not the class's. The full
    # name is what the menu's Play offers in a class folder.
    u=${pupils[$i]}
    useradd -M -N -d /nonexistent -s /bin/bash -G "$group" -c "${names[$i]}" "$u" || { echo "FAIL: cannot make $u"; exit 1; }
done
anna=${pupils[0]} ben=${pupils[1]}

# A class folder as the administrator makes it: the group's, 2775, the game's
# files group-writable.
new_class_folder() {  # DIR
    mkdir "$1"
    cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$GAME_DIR/mazequiz" "$GAME_DIR/utility" "$1/"
    chgrp -R "$group" "$1"
    chmod 2775 "$1"
    chmod g+w "$1"/*.dat "$1"/*.txt
}
# as USER DIR COMMAND...: runs COMMAND in DIR as USER with the umask 077.
as() {
    local user=$1 dir=$2
    shift 2
    runuser -u "$user" -- bash -c 'umask 077; cd "$1" && shift && exec "$@"' _ "$dir" "$@"
}
mode_group() { stat -c '%a %G' "$1"; }

dir=$WORK/class
new_class_folder "$dir"

# The play log switched on in the menu's Settings (by a pupil, as a teacher
# would at the class's first lesson).
printf '0.5 down enter down down down down down down down down down down right\n1.0 end enter\n1.5 end enter\n' \
    > "$WORK/settings.keys"
as "$anna" "$dir" ./utility --headless --keys "$WORK/settings.keys" > "$WORK/settings.out" 2>&1 ||
    fail "settings: $(cat "$WORK/settings.out")"
grep -qx 'play_log = on' "$dir/menu.cfg" || fail "the play log is not on"
[ "$(mode_group "$dir/menu.cfg")" = "660 $group" ] || fail "menu.cfg is $(mode_group "$dir/menu.cfg")"

# A short game: Esc ends it, Enter leaves the initials, "n" goes back to the menu.
printf '4 esc\n6 enter\n8 "n"\n' > "$WORK/game.keys"
# Play from the menu as USER under NAME; the game as the menu starts it.
# Prints the menu's hand-over line.
play_from_menu() {  # USER NAME TIME [MORE KEY LINES]
    local user=$1 name=$2 time=$3 out
    # The account's full name is offered: Enter keeps it.
    printf '0.5 enter\n1.0 enter\n%s' "${4:-}" > "$WORK/play.keys"
    out=$(as "$user" "$dir" ./utility --headless --keys "$WORK/play.keys" --time "$time" --until 5 2>&1)
    echo "$out"
    case "$out" in
        "chain: MAZEQUIZ.EXE"*) ;;
        *) return 0 ;;
    esac
    eval "set -- ${out#chain: MAZEQUIZ.EXE}"
    as "$user" "$dir" ./mazequiz --headless --keys "$WORK/game.keys" --time "$time" "$@" > "$WORK/game.out" 2>&1 ||
        fail "the game of $name: $(cat "$WORK/game.out")"
    grep -qx 'chain: UTILITY.EXE' "$WORK/game.out" || fail "the game of $name did not go back to the menu: $(cat "$WORK/game.out")"
}

# 1. Both pupils play from the menu with the log on: both logs in logs/.
for who in "$anna Anna 09:00:00" "$ben Ben 09:10:00"; do
    set -- $who
    out=$(play_from_menu "$1" "$2" "$3")
    case "$out" in
        "chain: MAZEQUIZ.EXE --log logs/"*"_$2.jsonl --player $2 --seed "*) ;;  # a new order each game
        *) fail "Play for $2 did not start the game with a log: $out" ;;
    esac
done
[ "$(mode_group "$dir/logs")" = "2770 $group" ] || fail "logs/ is $(mode_group "$dir/logs")"
for name in Anna Ben; do
    log=$(ls "$dir"/logs/*_$name.jsonl 2> /dev/null)
    [ -n "$log" ] || { fail "no log of $name in logs/: $(ls "$dir/logs")"; continue; }
    grep -q '"event":"game_over"' "$log" || fail "the log of $name does not end its game"
    [ "$(mode_group "$log")" = "660 $group" ] || fail "the log of $name is $(mode_group "$log")"
done

# A dangling link at the name the log would take: the next name.
as "$anna" "$dir" ln -s /nonexistent/log logs/2000-01-01_09-20-01_Ben.jsonl
out=$(play_from_menu "$ben" Ben 09:20:00)
[ "${out% --seed *}" = "chain: MAZEQUIZ.EXE --log logs/2000-01-01_09-20-01_Ben-2.jsonl --player Ben" ] ||
    fail "Play beside a dangling link: $out"
[ -L "$dir/logs/2000-01-01_09-20-01_Ben.jsonl" ] && [ -s "$dir/logs/2000-01-01_09-20-01_Ben-2.jsonl" ] ||
    fail "the log beside a dangling link: $(ls -l "$dir/logs")"

# 2. Two games finishing at once, each round in a new class folder (the
# first save there makes the lock file): both entries are kept.
for who in aaa bbb; do score_keys "$who" > "$WORK/$who.keys"; done
for round in 1 2 3 4 5; do
    r=$WORK/round$round
    new_class_folder "$r"
    as "$anna" "$r" ./mazequiz --headless --keys "$WORK/aaa.keys" --until 40 > /dev/null 2> "$WORK/a.err" &
    a=$!
    as "$ben" "$r" ./mazequiz --headless --keys "$WORK/bbb.keys" --until 40 > /dev/null 2> "$WORK/b.err"
    rcb=$?
    wait $a
    rca=$?
    [ $rca -eq 0 ] && [ $rcb -eq 0 ] || fail "round $round: exits $rca and $rcb: $(cat "$WORK/a.err" "$WORK/b.err")"
    grep -q '^aaa' "$r/his.txt" && grep -q '^bbb' "$r/his.txt" ||
        fail "round $round: an entry was lost: $(tr '\r\n' '  ' < "$r/his.txt")"
    [ "$(mode_group "$r/his.lck")" = "660 $group" ] || fail "round $round: his.lck is $(mode_group "$r/his.lck")"
    [ "$(mode_group "$r/his.txt")" = "664 $group" ] || fail "round $round: his.txt is $(mode_group "$r/his.txt")"
done

# 3. The lock file of an older version (Anna's, 644): Ben's game locks with
# it and saves. A folder in its place: the table stays, and the game says so.
r=$WORK/oldlock
new_class_folder "$r"
as "$anna" "$r" bash -c 'umask 022; : > his.lck'
as "$ben" "$r" ./mazequiz --headless --keys "$WORK/bbb.keys" --until 40 > /dev/null 2> "$WORK/b.err" ||
    fail "the game with an old lock file failed: $(cat "$WORK/b.err")"
grep -q '^bbb' "$r/his.txt" || fail "the game with an old lock file did not save: $(cat "$WORK/b.err")"
rm -f "$r/his.lck" && mkdir "$r/his.lck"
before=$(cat "$r/his.txt")
as "$anna" "$r" ./mazequiz --headless --keys "$WORK/aaa.keys" --until 40 > /dev/null 2> "$WORK/a.err" ||
    fail "the game with a folder for a lock failed: $(cat "$WORK/a.err")"
[ "$(cat "$r/his.txt")" = "$before" ] || fail "the table was written without its lock"
grep -q 'the high-score table is not saved: his.lck: Is a directory' "$WORK/a.err" ||
    fail "no word of the unsaved table: '$(cat "$WORK/a.err")'"

# 4. A log folder this pupil may not write (Anna's, made read-only): the
# menu says why; Y plays without a log, N does not play.
chmod 2550 "$dir/logs"
out=$(play_from_menu "$ben" Ben 10:00:00 '1.5 "n"
')
[ -z "$out" ] || fail "N at the question still played: $out"
out=$(play_from_menu "$ben" Ben 10:10:00 '1.5 "y"
')
[ "${out% --seed *}" = "chain: MAZEQUIZ.EXE" ] || fail "Y at the question did not play without a log: $out"
chmod 2770 "$dir/logs"
[ "$(ls "$dir/logs" | wc -l)" = 4 ] || fail "logs/ holds $(ls "$dir/logs")"

finish "class folder: two accounts play from the menu with logs, keep both scores, and share what they make"
