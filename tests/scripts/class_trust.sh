#!/bin/bash
# A class folder that no pupil can turn against another, tried with real
# accounts: a teacher, a pupil who plants things in the class folder (ben)
# and the pupil who plays next (anna), each an account of its own.
#
# Programs: a program ben put into the class folder is never started for
# anna, neither by the launcher, nor by the menu's Play nor by the game's
# hand-back to the menu (the desktop under Xvfb); the installed ones are.
#
# Nothing planted is followed, waited for or swallowed: links ben put at the
# names of the launcher's copies or of a play log do not overwrite the
# teacher's private notes; a FIFO at his.lck does not hang anna's game over
# (her score is not saved, and she is told so, within the lock's wait); a
# 3 GB sparse his.txt does not make anna's menu take gigabytes.
#
# The PIN fails closed: a line ben puts before the teacher's PIN in
# menu.cfg does not open Settings to anna.
#
# The layout: `mazequiz-class check` names what is unsafe in a class folder
# of the old kind (its play logs the class's to read, too); `mazequiz-class
# make` turns it into one where ben cannot replace or take the teacher's
# files, make the score table his, block the lock, or list, read, change,
# remove or replace anna's play log (made with a umask of 022), nor have her
# game write into a file he put at her log's name, while anna's score is
# saved, the teacher's report and Results count both pupils, ben's count
# what he may read without a problem, and the teacher changes her settings.
#
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
system_test "adds a teacher's and two pupils' accounts"
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: making the accounts needs root"; exit 0
fi
BUILD=$(dirname "$GAME_DIR")
make_work_dir class-trust
chmod 755 "$WORK"
tag=$$
group=mqtrust$tag
teacher=mqteach$tag ben=mqben$tag anna=mqanna$tag
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2> /dev/null; done
    stop_xvfb
    for u in "$teacher" "$ben" "$anna"; do userdel "$u" 2> /dev/null; done
    groupdel "$group" 2> /dev/null
    groupdel "$teacher" 2> /dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
groupadd "$group" || { echo "FAIL: cannot make the group"; exit 1; }
# The teacher with a group of her own (the play logs' group), the pupils without.
useradd -M -U -d /nonexistent -s /bin/bash -G "$group" "$teacher" || { echo "FAIL: cannot make $teacher"; exit 1; }
for u in "$ben" "$anna"; do
    useradd -M -N -d /nonexistent -s /bin/bash -G "$group" "$u" || { echo "FAIL: cannot make $u"; exit 1; }
done
# What a planted program saw: who ran it, noted in a folder everyone may write.
SEEN=$WORK/seen
mkdir -m 1777 "$SEEN"

# as USER COMMAND...: runs COMMAND as USER (the same process: a hand-over
# keeps its number), umask 022, in the current folder.
as() {
    local user=$1
    shift
    (umask 022 && exec setpriv --reuid "$user" --regid "$(id -g "$user")" --init-groups "$@")
}
# plant NAME DIR: ben's program NAME in DIR, which notes who ran it.
plant() {
    as "$ben" sh -c 'rm -f "$2/$1" && printf "#!/bin/sh\nid -un >> %s/%s\n" "$3" "$1" > "$2/$1" && chmod 755 "$2/$1"' \
        _ "$1" "$2" "$SEEN"
}
ran() { [ -s "$SEEN/$1" ] && grep -qx "$anna" "$SEEN/$1"; }
# as_anna_in DIR OUT COMMAND...: COMMAND as anna in DIR in the background,
# its process number (the same after a hand-over) in APID.
as_anna_in() {
    local dir=$1 out=$2
    shift 2
    (cd "$dir" && umask 022 && export XDG_RUNTIME_DIR=$anna_runtime &&
        exec setpriv --reuid "$anna" --regid "$(id -g "$anna")" --init-groups "$@" > "$out" 2>&1) &
    APID=$!
    PIDS+=("$APID")
}

# A class folder as the README of the old layout made it: the group's, 2775,
# its files group-writable, filled by the launcher.
old_class_folder() {  # DIR
    install -d -g "$group" -m 2775 "$1"
    (cd "$WORK" && as "$teacher" "$BUILD/bin/mazequiz" --class "$1" --headless --until 1 > /dev/null 2>&1)
    [ -f "$1/mz.dat" ] || fail "the launcher did not fill $1"
}

# ---- programs only from where they are installed ---------------------------
class=$WORK/class
old_class_folder "$class"
plant utility "$class"
(cd "$WORK" && as "$anna" "$BUILD/bin/mazequiz" --class "$class" --headless --until 1 > "$WORK/launch.out" 2>&1)
ran utility && fail "the launcher started ben's utility for anna"
rm -f "$SEEN/utility"

# ---- nothing planted followed, waited for or swallowed ---------------------
# The teacher's private notes, which ben may not read or write.
home=$WORK/teacher-home
install -d -o "$teacher" -m 700 "$home"
notes=$home/notes.txt
echo "the teacher's notes" > "$notes"
chown "$teacher" "$notes" && chmod 600 "$notes"
notes_kept() { [ "$(cat "$notes")" = "the teacher's notes" ] && [ "$(stat -c %a "$notes")" = 600 ]; }

# The launcher's copy of a missing topic: ben removes title7.txt and puts
# links to the notes at the names the copy could take.
# (The links are made by one process, so that it takes none of the numbers.)
as "$ben" perl -e 'chdir $ARGV[0] or die; unlink "title7.txt"; open my $f, "<", "/proc/sys/kernel/ns_last_pid";
    my $last = <$f>; symlink $ARGV[1], ".title7.txt.$_.new" for $last + 1 .. $last + 3000' "$class" "$notes"
(cd "$WORK" && as "$teacher" "$BUILD/bin/mazequiz" --class "$class" --headless --until 1 > "$WORK/copy.out" 2>&1)
notes_kept || fail "the launcher's copy wrote into the teacher's notes: $(stat -c %a "$notes"), $(head -c 60 "$notes")"
[ -f "$class/title7.txt" ] && [ ! -L "$class/title7.txt" ] || fail "the launcher did not copy title7.txt in again"
find "$class" -maxdepth 1 -name '.title7.txt.*' -delete

# A play log's name: ben's link there is not written through.
install -d -g "$group" -m 2775 "$class/logs"
as "$ben" ln -s "$notes" "$class/logs/2000-01-01_12-00-00_Ann.jsonl"
(cd "$class" && as "$teacher" "$GAME_DIR/mazequiz" --headless --until 5 --log logs/2000-01-01_12-00-00_Ann.jsonl \
    > "$WORK/log.out" 2>&1)
notes_kept || fail "the play log was written into the teacher's notes: $(head -c 60 "$notes")"

# A FIFO at his.lck: anna's game over is not held.
as "$ben" sh -c 'cd "$1" && rm -f his.lck && mkfifo -m 644 his.lck' _ "$class"
score_keys abc > "$WORK/score.keys"
chmod 644 "$WORK/score.keys"
start=$(date +%s)
(cd "$class" && as "$anna" timeout 60 "$GAME_DIR/mazequiz" --headless --keys "$WORK/score.keys" --until 40 \
    > "$WORK/fifo.out" 2> "$WORK/fifo.err")
rc=$?
took=$(($(date +%s) - start))
[ $rc -eq 0 ] || fail "anna's game with a FIFO at his.lck: status $rc after $took s"
grep -q 'the high-score table is not saved: his.lck: not a regular file' "$WORK/fifo.err" ||
    fail "anna was not told her score is not saved: $(cat "$WORK/fifo.err")"
as "$ben" rm -f "$class/his.lck"

# A 3 GB sparse his.txt: anna's menu reads none of it.
cp "$class/his.txt" "$WORK/his.txt"
as "$ben" sh -c 'cd "$1" && rm -f his.txt && truncate -s 3G his.txt && chmod 644 his.txt' _ "$class"
# (Under the sanitizers, which reserve terabytes of address space, without the limit.)
limit=1500000
grep -q '^MQ_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2> /dev/null && limit=unlimited
(cd "$class" && as "$anna" bash -c 'ulimit -v "$1" && shift && exec "$@"' _ "$limit" "$GAME_DIR/utility" --headless \
    --until 2 > "$WORK/huge.out" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "anna's menu with a 3 GB his.txt: status $rc, $(tail -c 300 "$WORK/huge.out")"
as "$ben" rm -f "$class/his.txt"
cp "$WORK/his.txt" "$class/his.txt" && chgrp "$group" "$class/his.txt" && chmod 664 "$class/his.txt"

# ---- the PIN fails closed ---------------------------------------------------
# The teacher sets a PIN in the menu's Settings; ben puts a damaged line
# before it; anna opens Settings, changes the first line and saves.
printf '0.5 down enter end up enter\n1.0 "4711" enter\n1.5 "4711" enter\n2.0 end enter\n2.5 end enter\n' > "$WORK/pin.keys"
printf '0.5 down enter\n1.0 right\n1.5 end enter\n2.0 end enter\n' > "$WORK/settings.keys"
chmod 644 "$WORK/pin.keys" "$WORK/settings.keys"
(cd "$class" && as "$teacher" "$GAME_DIR/utility" --headless --keys "$WORK/pin.keys" --until 5 > /dev/null 2>&1)
grep -q '^teacher_pin = pbkdf2' "$class/menu.cfg" || fail "the teacher's PIN was not set: $(cat "$class/menu.cfg")"
as "$ben" sh -c 'printf "play_log = yes\\n" | cat - "$1/menu.cfg" > "$1/menu.new" && cat "$1/menu.new" > "$1/menu.cfg" &&
    rm "$1/menu.new"' _ "$class"
parms=$(md5sum < "$class/parms.dat")
(cd "$class" && as "$anna" "$GAME_DIR/utility" --headless --keys "$WORK/settings.keys" --until 5 > /dev/null 2>&1)
[ "$(md5sum < "$class/parms.dat")" = "$parms" ] || fail "anna changed the settings past the PIN below ben's damaged line"

# ---- the layout: mazequiz-class check and make ------------------------------
made=$WORK/made
old_class_folder "$made"
as "$ben" sh -c 'cd "$1" && cp title3.txt title3.new && mv -f title3.new title3.txt' _ "$made"
# logs/ as the earlier layout made it (the class's, 3770): anna's log there is the class's to read.
install -d -o "$teacher" -g "$group" -m 3770 "$made/logs"
(cd "$made" && as "$anna" "$GAME_DIR/mazequiz" --headless --until 5 --log logs/anna-before.jsonl > /dev/null 2>&1)
[ "$(stat -c '%U %G %a' "$made/logs/anna-before.jsonl")" = "$anna $group 640" ] ||
    fail "anna's log in the earlier layout is $(stat -c '%U %G %a' "$made/logs/anna-before.jsonl")"
out=$("$GAME_DIR/mazequiz-class" check "$made" 2>&1) && fail "check: the old kind of class folder is called safe: $out"
for problem in "pupils can replace the teacher's word lists: the folder is group-writable without the sticky bit" \
    "title3.txt belongs to pupil $ben" \
    "pupils can read each other's play logs: logs gives each log its group $group, which other accounts than the teacher are in"; do
    grep -qF "$made: $problem" <<< "$out" || fail "check does not say '$problem': $out"
done
# The class's group is no group for the logs; the teacher's own is.
out=$("$GAME_DIR/mazequiz-class" make "$made" --group "$group" --teacher "$teacher" --teacher-group "$group" 2>&1) &&
    fail "make took the class's group for the play logs: $out"
grep -qF "the group $group has other accounts in it, who could read the pupils' play logs" <<< "$out" ||
    fail "make does not say why the class's group is refused: $out"
out=$("$GAME_DIR/mazequiz-class" make "$made" --group "$group" --teacher "$teacher" 2>&1) ||
    fail "make: $out"
"$GAME_DIR/mazequiz-class" check "$made" > "$WORK/check.out" 2>&1 || fail "check after make: $(cat "$WORK/check.out")"
[ "$(stat -c '%U %G %a' "$made/logs")" = "$teacher $teacher 3733" ] || fail "logs/ is $(stat -c '%U %G %a' "$made/logs")"
[ "$(stat -c '%U %G %a' "$made/logs/anna-before.jsonl")" = "$anna $teacher 640" ] ||
    fail "make left anna's earlier log $(stat -c '%U %G %a' "$made/logs/anna-before.jsonl")"
# ben tries what the old layout let him do.
for f in parms.dat titles.txt title0.txt set0.dat; do
    as "$ben" sh -c 'cd "$1" && cp "$2" /tmp/mq-trust-$$ && mv -f /tmp/mq-trust-$$ "$2"' _ "$made" "$f" 2> /dev/null
    rm -f /tmp/mq-trust-*
    [ "$(stat -c %U "$made/$f")" = "$teacher" ] || fail "ben took $f: it belongs to $(stat -c %U "$made/$f")"
done
as "$ben" chmod 600 "$made/his.txt" 2> /dev/null
as "$ben" sh -c 'cd "$1" && rm -f his.lck; mkdir his.lck' _ "$made" 2> /dev/null
[ -f "$made/his.lck" ] || fail "ben replaced his.lck"
# anna's score is saved in the teacher's table.
(cd "$made" && as "$anna" "$GAME_DIR/mazequiz" --headless --keys "$WORK/score.keys" --until 40 > "$WORK/made.out" 2>&1) ||
    fail "anna's game in the made folder: $(cat "$WORK/made.out")"
grep -q '^abc' "$made/his.txt" || fail "anna's score was not saved: $(cat "$WORK/made.out")"
[ "$(stat -c '%U %a' "$made/his.txt")" = "$teacher 660" ] || fail "his.txt is now $(stat -c '%U %a' "$made/his.txt")"
# Play logs: each pupil's own, read by the teacher and nobody else.
(cd "$made" && as "$ben" "$GAME_DIR/mazequiz" --headless --keys "$WORK/score.keys" --until 40 --log logs/ben.jsonl \
    > /dev/null 2>&1)
(cd "$made" && as "$anna" "$GAME_DIR/mazequiz" --headless --keys "$WORK/score.keys" --until 40 --log logs/anna.jsonl \
    > /dev/null 2>&1)
[ -s "$made/logs/anna.jsonl" ] && [ -s "$made/logs/ben.jsonl" ] || fail "the pupils' play logs were not written"
[ "$(stat -c '%U %G %a' "$made/logs/anna.jsonl")" = "$anna $teacher 640" ] ||
    fail "anna's log is $(stat -c '%U %G %a' "$made/logs/anna.jsonl")"
anna_log=$(md5sum < "$made/logs/anna.jsonl")
for f in anna.jsonl anna-before.jsonl; do
    as "$ben" cat "$made/logs/$f" > /dev/null 2>&1 && fail "ben can read anna's $f"
done
as "$ben" ls "$made/logs" > /dev/null 2>&1 && fail "ben can list the play logs"
as "$ben" sh -c 'cd "$1/logs" && { echo x >> anna.jsonl; rm -f anna.jsonl; mv -f ben.jsonl anna.jsonl; }' _ "$made" 2> /dev/null
[ "$(md5sum < "$made/logs/anna.jsonl" 2> /dev/null)" = "$anna_log" ] || fail "ben changed or removed anna's play log"
as "$ben" cat "$made/logs/ben.jsonl" > /dev/null || fail "ben cannot read his own play log"
# A file ben put at the name of anna's next log: her game does not write into it.
as "$ben" sh -c 'echo ben > "$1/logs/anna-next.jsonl"' _ "$made"
(cd "$made" && as "$anna" "$GAME_DIR/mazequiz" --headless --until 5 --log logs/anna-next.jsonl > /dev/null 2>&1)
[ "$(cat "$made/logs/anna-next.jsonl")" = ben ] || fail "anna's game wrote into ben's file at her log's name"
as "$ben" rm "$made/logs/anna-next.jsonl"
# anna's menu finds a free name in the folder it may not list.
printf 'play_log = on\n' > "$made/menu.cfg" && chown "$teacher:$group" "$made/menu.cfg" && chmod 640 "$made/menu.cfg"
printf '0.5 enter\n1.0 enter\n' > "$WORK/play.keys"
chmod 644 "$WORK/play.keys"
out=$(cd "$made" && as "$anna" "$GAME_DIR/utility" --headless --keys "$WORK/play.keys" --until 5 2>&1)
[[ "$out" == "chain: MAZEQUIZ.EXE --log logs/"*".jsonl"* ]] || fail "anna's Play with the log on: $out"
# The teacher's report and Results count both pupils (her Results save in her own folder).
results_home=$WORK/teacher-results
install -d -o "$teacher" -m 700 "$results_home"
(cd "$made" && as "$teacher" "$GAME_DIR/mazequiz-report" --html "$results_home/tool.html" --csv "$results_home/tool.csv" \
    > "$WORK/tool.out" 2>&1) || fail "the teacher's mazequiz-report: $(cat "$WORK/tool.out")"
grep -q ' of 2 players' "$results_home/tool.html" || fail "the teacher's report does not count both pupils: $(cat "$WORK/tool.out")"
printf '0.5 down down down down enter\n1.0 down enter\n' > "$WORK/results.keys"
chmod 644 "$WORK/results.keys"
(cd "$made" && as "$teacher" env HOME="$results_home" XDG_CONFIG_HOME= "$GAME_DIR/utility" --headless \
    --keys "$WORK/results.keys" --until 3 > /dev/null 2>&1)
grep -q ' of 2 players' "$results_home/mazequiz-reports/report.html" 2> /dev/null ||
    fail "the teacher's Results do not count both pupils: $(ls -la "$results_home" "$results_home/mazequiz-reports" 2>&1)"
# ben's: what he may read, and no problem (Results save nothing when the logs could not be read).
ben_home=$WORK/ben-results
install -d -o "$ben" -m 700 "$ben_home"
(cd "$made" && as "$ben" "$GAME_DIR/mazequiz-report" --html "$ben_home/tool.html" --csv "$ben_home/tool.csv" \
    > "$WORK/ben-tool.out" 2>&1) && ! grep -q 'cannot read' "$WORK/ben-tool.out" ||
    fail "ben's mazequiz-report: $(cat "$WORK/ben-tool.out")"
grep -q ' of 0 players' "$ben_home/tool.html" 2> /dev/null || fail "ben's report counts what he may not read"
(cd "$made" && as "$ben" env HOME="$ben_home" XDG_CONFIG_HOME= "$GAME_DIR/utility" --headless \
    --keys "$WORK/results.keys" --until 3 > /dev/null 2>&1)
[ -f "$ben_home/mazequiz-reports/report.html" ] || fail "ben's Results met a problem: nothing was saved"
# anna's Settings only show; the teacher's save.
parms=$(md5sum < "$made/parms.dat")
(cd "$made" && as "$anna" "$GAME_DIR/utility" --headless --keys "$WORK/settings.keys" --until 5 > /dev/null 2>&1)
[ "$(md5sum < "$made/parms.dat")" = "$parms" ] || fail "anna changed the teacher's settings"
(cd "$made" && as "$teacher" "$GAME_DIR/utility" --headless --keys "$WORK/settings.keys" --until 5 > /dev/null 2>&1)
[ "$(md5sum < "$made/parms.dat")" != "$parms" ] || fail "the teacher could not change her settings"
[ "$(stat -c '%U %a' "$made/parms.dat")" = "$teacher 640" ] || fail "parms.dat is now $(stat -c '%U %a' "$made/parms.dat")"
"$GAME_DIR/mazequiz-class" check "$made" > "$WORK/check.out" 2>&1 || fail "check after the lesson: $(cat "$WORK/check.out")"

if grep -q '^MQ_DESKTOP:BOOL=OFF' "$BUILD/CMakeCache.txt" 2> /dev/null; then
    echo "SKIP: built without the desktop: the menu's and the game's hand-overs were not tried"
elif ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null; then
    echo "SKIP: Xvfb or xdotool missing: the menu's and the game's hand-overs were not tried"
else
    start_xvfb 1024x768x24 "$WORK/xvfb.log"
    chmod 755 "$XDG_RUNTIME_DIR"
    export SDL_AUDIODRIVER=dummy
    for name in mazequiz MAZEQUIZ.EXE utility UTILITY.EXE; do plant "$name" "$class"; done
    # The menu's Play (its first line) as anna.
    anna_runtime=$WORK/anna-runtime
    install -d -o "$anna" -m 700 "$anna_runtime"
    as_anna_in "$class" "$WORK/menu.out" "$GAME_DIR/utility"
    if wait_for_window --pid "$APID"; then
        sleep 1
        xdotool windowfocus --sync "$WIN" 2> /dev/null
        xdotool key --window "$WIN" Return 2> /dev/null
        # The installed game's window, or ben's program's note.
        for _ in $(seq 50); do
            { ran mazequiz || ran MAZEQUIZ.EXE; } && break
            grep -q '"event":"level_start"' "$class"/logs/*.jsonl 2> /dev/null && break
            sleep 0.1
        done
        sleep 2
        { ran mazequiz || ran MAZEQUIZ.EXE; } && fail "the menu's Play started ben's game program for anna"
    else
        fail "the menu showed no window: $(cat "$WORK/menu.out")"
    fi
    kill "$APID" 2> /dev/null
    wait "$APID" 2> /dev/null
    # The game's hand-back after Esc and "n", as anna.
    as_anna_in "$class" "$WORK/game.out" "$GAME_DIR/mazequiz" --log "$SEEN/game.log"
    if WAIT_ALSO="grep -q '\"event\":\"level_start\"' '$SEEN/game.log' 2> /dev/null" wait_for_window --pid "$APID"; then
        xdotool windowfocus --sync "$WIN" 2> /dev/null
        xdotool key --window "$WIN" Escape 2> /dev/null
        for _ in $(seq 50); do grep -q '"event":"game_over"' "$SEEN/game.log" && break; sleep 0.1; done
        for _ in $(seq 30); do
            { ran utility || ran UTILITY.EXE || grep -q '"event":"chain"' "$SEEN/game.log"; } && break
            xdotool key --window "$WIN" n 2> /dev/null
            sleep 0.2
        done
        sleep 2
        { ran utility || ran UTILITY.EXE; } && fail "the game's hand-back started ben's utility for anna"
        grep -q '"event":"chain"' "$SEEN/game.log" || fail "the game did not hand back: $(cat "$WORK/game.out")"
    else
        fail "the game showed no window: $(cat "$WORK/game.out")"
    fi
    kill "$APID" 2> /dev/null
    wait "$APID" 2> /dev/null
fi

finish "class folder trust with real accounts: all checks passed"
