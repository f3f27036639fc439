#!/bin/bash
# A class's term as real accounts play it: in a class folder each pupil's
# Play offers the account's full name (kept with Enter, or changed), the
# logs name the accounts, and the teacher's report counts each pupil once
# per account whatever was typed. The teacher's Results save the report in
# her own folder as files only she may read; a pupil cannot read them. Her
# menu keeps her settings and topics hers (and gives them back).
# Arguments: the built game directory, the source directory. A system test
# (MQ_SYSTEM_TESTS=1): needs root to make the accounts.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: making the accounts needs root"; exit 0
fi
system_test "a class's accounts over a term"
make_work_dir teacher-term
chmod 755 "$WORK"
tag=$$
group=mqterm$tag
anna=mqanna$tag ben=mqben$tag teacher=mqteach$tag
cleanup() {
    for u in "$anna" "$ben" "$teacher"; do userdel "$u" 2>/dev/null; done
    groupdel "$group" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
groupadd "$group" || { echo "FAIL: cannot make the group"; exit 1; }
useradd -M -N -d /nonexistent -s /bin/bash -G "$group" -c "Anna Lind,,," "$anna" &&
    useradd -M -N -d /nonexistent -s /bin/bash -G "$group" -c "Ben Okafor" "$ben" &&
    useradd -m -N -d "$WORK/home" -s /bin/bash -G "$group" -c "Frau Kern" "$teacher" ||
    { echo "FAIL: cannot make the accounts"; exit 1; }
mkdir -p "$WORK/home/Documents" && chown "$teacher" "$WORK/home/Documents"

dir=$WORK/class
mkdir "$dir"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$GAME_DIR/mazequiz" "$GAME_DIR/utility" "$GAME_DIR/mazequiz-report" "$dir/"
printf 'play_log = on\nnew_order = off\n' >"$dir/menu.cfg"
chgrp -R "$group" "$dir" && chmod 2775 "$dir" && chmod g+w "$dir"/*.dat "$dir"/*.txt
# as USER COMMAND...: COMMAND in the class folder as USER, with the home the account has.
as() {
    local user=$1
    shift
    runuser -u "$user" -- env HOME="$(getent passwd "$user" | cut -d: -f6)" XDG_CONFIG_HOME= \
        bash -c 'umask 022; cd "$1" && shift && exec "$@"' _ "$dir" "$@"
}

printf '4 esc\n6 enter\n8 "n"\n' >"$WORK/game.keys"
# play USER TIME NAME-KEYS [MORE]: Play from the menu, NAME-KEYS at the
# name's question (and MORE a moment later), then the game as the menu
# starts it. Prints the hand-over's --player.
play() {
    local user=$1 time=$2 out
    printf '0.5 enter\n1.0 %s\n1.2 %s\n' "$3" "${4:-}" >"$WORK/play.keys"
    out=$(as "$user" ./utility --headless --keys "$WORK/play.keys" --time "$time" --until 5 2>&1)
    case "$out" in
        "chain: MAZEQUIZ.EXE"*) ;;
        *) fail "Play for $user did not start the game: $out"; return ;;
    esac
    eval "set -- ${out#chain: MAZEQUIZ.EXE}"
    as "$user" ./mazequiz --headless --keys "$WORK/game.keys" --time "$time" "$@" >"$WORK/game.out" 2>&1 ||
        fail "the game of $user: $(cat "$WORK/game.out")"
    while [ $# -gt 0 ]; do
        [ "$1" = --player ] && echo "$2"
        shift
    done
}

# The offered name kept; changed to a slip; the login where there is no full name.
[ "$(play "$anna" 09:00:00 enter)" = "Anna Lind" ] || fail "Anna's Play did not offer her account's full name"
# (Twelve keys at once: the type-ahead buffer holds fifteen.)
erase=$(printf 'backspace %.0s' $(seq 12))
[ "$(play "$ben" 09:10:00 "$erase" '"Bne" enter')" = "Bne" ] || fail "Ben could not type another name"
[ "$(play "$ben" 09:20:00 enter)" = "Ben Okafor" ] || fail "Ben's Play did not offer his account's full name"
grep -l "\"account\":\"$ben\",\"account_name\":\"Ben Okafor\"" "$dir"/logs/*.jsonl >"$WORK/ben.logs"
[ "$(wc -l <"$WORK/ben.logs")" = 2 ] || fail "Ben's two logs do not name his account: $(cat "$dir"/logs/*.jsonl | head -3)"

# The account's only: nothing asked, the name is the account's.
sed -i '$a other_names = off' "$dir/menu.cfg"
[ "$(play "$anna" 09:30:00 '"Zed" enter')" = "Anna Lind" ] || fail "with the account's only, Anna could type a name"
sed -i '/other_names/d' "$dir/menu.cfg"

# The report by the tool: three pupils' games counted as two pupils, by their accounts.
as "$teacher" ./mazequiz-report --html "$WORK/home/tool.html" --csv "$WORK/home/tool.csv" >"$WORK/tool.out" 2>&1 ||
    fail "mazequiz-report: $(cat "$WORK/tool.out")"
grep -q '4 games of 2 players' "$WORK/home/tool.html" || fail "the report does not count 2 pupils: $(grep -o '[0-9]* games of [^<]*' "$WORK/home/tool.html")"
grep -q '<tr><td>Ben Okafor</td><td class="n">2</td>' "$WORK/home/tool.html" || fail "Ben's games are not one row of two"
grep -q '<td>Bne</td>' "$WORK/home/tool.html" && fail "the slip Bne is a pupil of its own"

# The teacher's Results: the report in her own folder, hers alone.
printf '0.5 down down down down enter\n1.0 down enter\n' >"$WORK/results.keys"
as "$teacher" ./utility --headless --keys "$WORK/results.keys" --until 3 >"$WORK/results.out" 2>&1
reports=$WORK/home/Documents/mazequiz-reports
[ -f "$reports/report.html" ] && [ -f "$reports/report.csv" ] || fail "no report in the teacher's folder: $(ls -la "$WORK/home/Documents" 2>&1)"
[ "$(stat -c '%a %U' "$reports")" = "700 $teacher" ] || fail "the reports' folder is $(stat -c '%a %U' "$reports")"
for f in report.html report.csv; do
    [ "$(stat -c '%a %U' "$reports/$f")" = "600 $teacher" ] || fail "$f is $(stat -c '%a %U' "$reports/$f")"
done
ls "$dir"/report.* >/dev/null 2>&1 && fail "a report was saved in the class folder"
runuser -u "$anna" -- cat "$reports/report.html" >/dev/null 2>&1 && fail "a pupil can read the teacher's report"
grep -q '4 games of 2 players' "$reports/report.html" || fail "the saved report does not count 2 pupils"

# Her files hers from the menu: Settings, "Keep the settings and topics mine"
# (the line above the PIN's) makes them the class's to read only; a pupil's
# Settings then change nothing; the undo gives the class the right again.
teacher_files=(parms.dat menu.cfg titles.txt title0.txt set0.dat)
chown "$teacher" "${teacher_files[@]/#/$dir/}" && chmod 660 "${teacher_files[@]/#/$dir/}"
printf '0.5 down enter\n1.0 end up up enter\n1.5 esc\n' >"$WORK/keep.keys"
as "$teacher" ./utility --headless --keys "$WORK/keep.keys" --until 3 >"$WORK/keep.out" 2>&1
for f in "${teacher_files[@]}"; do
    [ "$(stat -c '%a %U' "$dir/$f")" = "640 $teacher" ] || fail "kept: $f is $(stat -c '%a %U' "$dir/$f")"
done
before=$(md5sum <"$dir/parms.dat")
printf '0.5 down enter\n1.0 down down right\n1.5 end enter\n2.0 esc\n' >"$WORK/pupil.keys"
as "$anna" ./utility --headless --keys "$WORK/pupil.keys" --until 3 >"$WORK/pupil.out" 2>&1
[ "$(md5sum <"$dir/parms.dat")" = "$before" ] || fail "a pupil changed the kept settings"
as "$teacher" ./utility --headless --keys "$WORK/keep.keys" --until 3 >"$WORK/keep.out" 2>&1
[ "$(stat -c %a "$dir/titles.txt")" = 660 ] || fail "undone: titles.txt is $(stat -c %a "$dir/titles.txt")"

finish "a term's accounts: names offered and kept or changed, 4 games of 2 pupils counted by account, the report the teacher's alone"
