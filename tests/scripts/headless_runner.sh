#!/bin/bash
# The built game run headless in a temporary game directory: exit codes, the
# hand-over to the menu program, snaps and the screen dump, the play log.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir headless-run
mkdir "$WORK/game"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/game/"
[ -x "$GAME_DIR/utility" ] && cp "$GAME_DIR/utility" "$WORK/game/"
cd "$WORK/game"

# A dump is 200 lines of 320 digits 0-3.
check_dump() {
    local f=$1
    [ -f "$f" ] || { fail "$f not written"; return; }
    local lines bad
    lines=$(wc -l < "$f")
    bad=$(grep -cvE '^[0-3]{320}$' "$f")
    [ "$lines" -eq 200 ] && [ "$bad" -eq 0 ] || fail "$f: $lines lines, $bad malformed"
}

# 1. A timed run ends with 0 and writes the dump, the screenshot and the log.
"$BIN" --headless --until 20 --screen-dump end.txt --screenshot end.png --log play.log > out.txt 2> err.txt
rc=$?
[ $rc -eq 0 ] || fail "timed run: exit $rc, $(cat err.txt)"
check_dump end.txt
[ -s end.png ] && head -c 8 end.png | od -An -c | grep -q 'P   N   G' || fail "no PNG screenshot"
grep -q '"event":"level_start"' play.log || fail "play log lacks level_start: $(head -3 play.log)"
grep -q '[123]' end.txt || fail "the dump shows an empty screen after 20 s of play"

# 2. The same run again gives the same screen: the virtual clock is deterministic.
"$BIN" --headless --until 20 --screen-dump again.txt > /dev/null 2>&1
cmp -s end.txt again.txt || fail "two equal runs gave different screens"

# 3. Esc ends the game; "n" at "Play again" hands over to the menu program.
cat > keys.txt <<'KEYS'
# leave the game at once
5 esc
6 snap over.txt
8 enter        # nothing to confirm for a score of 0
10 "n"
KEYS
"$BIN" --headless --keys keys.txt --screen-dump chain.txt > out.txt 2> err.txt
rc=$?
[ $rc -eq 0 ] || fail "chain run: exit $rc, $(cat err.txt)"
grep -qx 'chain: UTILITY.EXE' out.txt || fail "no 'chain: UTILITY.EXE' line: $(cat out.txt)"
check_dump over.txt
cmp -s over.txt end.txt && fail "the snap after Esc shows the playing screen"

# 3b. A fast machine (a clock reading costs 100 ns) plays too.
"$BIN" --headless --time-read 100 --until 20 --log fast.log > /dev/null 2> err.txt
rc=$?
[ $rc -eq 0 ] || fail "fast run: exit $rc, $(cat err.txt)"
grep -q '"event":"level_start"' fast.log || fail "fast run: no level_start in $(head -3 fast.log)"

# 4. A missing data file is a fatal error: exit 1 with the message on stderr.
mkdir ../broken && cp parms.dat titles.txt ../broken/
"$BIN" --headless --dir ../broken --until 5 > out.txt 2> err.txt
rc=$?
[ $rc -eq 1 ] || fail "missing mz.dat: exit $rc"
grep -q 'File not found' err.txt || fail "missing mz.dat: stderr was: $(cat err.txt)"

# 5. Bad options and bad key-file lines exit 2 with a message.
for args in "--bogus" "--headless --until" "--headless --until soon" "--headless --time 25:00:00" \
            "--headless --pace 0" "--until 5" "--scale 0" "--headless stray" "--time-read 100" \
            "--headless --time-read 0" "--headless --time-read 2.5" "--headless --time-read"; do
    # shellcheck disable=SC2086
    "$BIN" $args > out.txt 2> err.txt
    rc=$?
    [ $rc -eq 2 ] && [ -s err.txt ] || fail "'$args': exit $rc, stderr '$(cat err.txt)'"
done
printf '1 up\n# fine\n2 jump\n' > badkeys.txt
"$BIN" --headless --keys badkeys.txt > out.txt 2> err.txt
rc=$?
[ $rc -eq 2 ] || fail "bad key file: exit $rc"
grep -q 'badkeys.txt:3:' err.txt || fail "bad key file: no line number in '$(cat err.txt)'"
"$BIN" --headless --keys no-such-file.txt > /dev/null 2>&1
[ $? -eq 2 ] || fail "missing key file does not exit 2"
# What is not a regular file is no key file: a folder, a FIFO (which would
# never end) are refused at once.
mkdir keydir && mkfifo keyfifo
for k in keydir keyfifo; do
    timeout 20 "$BIN" --headless --keys $k > /dev/null 2> err.txt
    rc=$?
    [ $rc -eq 2 ] || fail "--keys $k: exit $rc"
    [ "$(cat err.txt)" = "mazequiz: cannot read the key file $k" ] || fail "--keys $k: '$(cat err.txt)'"
done
# A key file is read as a stream, line by line: a line that never ends is refused.
head -c 100000 /dev/zero | tr '\0' 'x' > longline.txt
"$BIN" --headless --keys longline.txt > /dev/null 2> err.txt
[ $? -eq 2 ] && grep -q 'longline.txt:1: a line longer than 65536 characters' err.txt || fail "long key line: '$(head -c 200 err.txt)'"
# It is refused where it passes the limit, not after it has been read whole:
# a line of 3 GB (a sparse file) under a memory limit of 1 GB. A sanitized
# build reserves far more address space than that, so it goes without one.
truncate -s 3G hugeline.txt
limit=1000000
grep -q __asan_init "$BIN" && limit=unlimited
(ulimit -v $limit; exec timeout 20 "$BIN" --headless --keys hugeline.txt) > /dev/null 2> err.txt
[ $? -eq 2 ] && grep -q 'hugeline.txt:1: a line longer than 65536 characters' err.txt || fail "huge key line: '$(head -c 200 err.txt)'"
rm -f hugeline.txt

# 6. --help and --version end at once with 0.
"$BIN" --help | grep -q -- '--headless' || fail "--help lacks --headless"
"$BIN" --version | grep -qE '^mazequiz [0-9]' || fail "--version"

finish "headless runner: all checks passed"
