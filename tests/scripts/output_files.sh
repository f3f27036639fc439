#!/bin/bash
# The files named on the command line (--log, --screen-dump, --screenshot,
# --sound-log, --sound-wav, the content tool's import output): written into
# what the path names (a FIFO stays a FIFO), a play log appended to, every
# write checked (a full device or a file size limit ends with a message and
# status 1), and only a file the program created removed on failure.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir output-files
TOOL=$GAME_DIR/mazequiz-content

mkdir "$WORK/game"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/game/"
echo '3 left' > "$WORK/keys.txt"
run() { timeout 60 "$BIN" --headless --dir "$WORK/game" --keys "$WORK/keys.txt" --until 5 "$@"; }
# A reader of the FIFO $WORK/pipe into $WORK/from-pipe that gives up after a
# while (a program that replaced the FIFO never opens it).
read_pipe() { timeout 60 cat "$WORK/pipe" > "$WORK/from-pipe" & reader=$!; }

# 1. Into a FIFO: a reader gets the whole output, the FIFO stays.
for opt in --screen-dump --sound-log --sound-wav --log --screenshot; do
    rm -f "$WORK/pipe" && mkfifo "$WORK/pipe"
    read_pipe
    run "$opt" "$WORK/pipe" > /dev/null 2> "$WORK/err"
    rc=$?
    [ -p "$WORK/pipe" ] || kill $reader 2> /dev/null
    wait $reader
    [ $rc -eq 0 ] || fail "$opt into a FIFO: exit $rc, $(cat "$WORK/err")"
    [ -p "$WORK/pipe" ] || fail "$opt into a FIFO: the FIFO was replaced"
    [ -s "$WORK/from-pipe" ] || fail "$opt into a FIFO: nothing arrived"
done
[ "$(head -c 4 "$WORK/from-pipe")" = $'\x89PNG' ] || fail "the screenshot through the FIFO is no PNG"

# 2. A full device (through a link, so that a program that would replace
# the path replaces only the link): a message naming the file and the
# reason, status 1, and the device still there.
FULL=$WORK/full
ln -s /dev/full "$FULL"
for opt in --screen-dump --screenshot --sound-log --sound-wav --log; do
    run "$opt" "$FULL" > /dev/null 2> "$WORK/err"
    rc=$?
    [ $rc -eq 1 ] || fail "$opt $FULL: exit $rc"
    grep -q "$FULL: No space left on device" "$WORK/err" || fail "$opt $FULL: stderr '$(cat "$WORK/err")'"
    [ -L "$FULL" ] || { fail "$opt: the link to /dev/full was replaced"; rm -f "$FULL"; ln -s /dev/full "$FULL"; }
done

# 3. A file size limit halfway through a WAV: status 1 and no file left of
# the one the game created; a file that was there before is not removed.
for before in new old; do
    rm -f "$WORK/s.wav"
    [ $before = old ] && echo old > "$WORK/s.wav"
    (ulimit -f 16; exec "$BIN" --headless --dir "$WORK/game" --keys "$WORK/keys.txt" --until 5 --sound-wav "$WORK/s.wav") \
        > /dev/null 2> "$WORK/err"
    rc=$?
    [ $rc -eq 1 ] || fail "WAV over the size limit ($before file): exit $rc"
    grep -q "cannot write the WAV file $WORK/s.wav: File too large" "$WORK/err" || fail "WAV over the limit: '$(cat "$WORK/err")'"
    if [ $before = new ]; then
        [ ! -e "$WORK/s.wav" ] || fail "WAV over the limit: the half-written file the game created is left"
    else
        [ -e "$WORK/s.wav" ] || fail "WAV over the limit: a file that was there before was removed"
    fi
done

# 4. The play log is appended to; an existing output keeps its mode.
echo '{"earlier":"run"}' > "$WORK/play.log"
run --log "$WORK/play.log" > /dev/null 2>&1 || fail "log: the run failed"
[ "$(head -1 "$WORK/play.log")" = '{"earlier":"run"}' ] || fail "log: the earlier run's lines are gone"
[ "$(wc -l < "$WORK/play.log")" -gt 1 ] || fail "log: nothing appended"
echo x > "$WORK/dump.txt" && chmod 600 "$WORK/dump.txt"
run --screen-dump "$WORK/dump.txt" > /dev/null 2>&1 || fail "dump: the run failed"
[ "$(wc -l < "$WORK/dump.txt")" = 200 ] || fail "dump: not 200 lines"
[ "$(stat -c %a "$WORK/dump.txt")" = 600 ] || fail "dump: mode now $(stat -c %a "$WORK/dump.txt")"

# 5. The content tool's import output: into a full device and a FIFO.
PNG=$WORK/pic.png
run --screenshot "$PNG" > /dev/null 2>&1 || fail "making a picture to import failed"
"$TOOL" import "$PNG" "$FULL" --max 20x20 > /dev/null 2> "$WORK/err"
rc=$?
[ $rc -eq 1 ] || fail "import to a full device: exit $rc"
grep -q "No space left on device" "$WORK/err" || fail "import to a full device: '$(cat "$WORK/err")'"
rm -f "$WORK/pipe" && mkfifo "$WORK/pipe"
read_pipe
timeout 60 "$TOOL" import "$PNG" "$WORK/pipe" --max 20x20 > /dev/null 2> "$WORK/err" || fail "import to a FIFO: $(cat "$WORK/err")"
[ -p "$WORK/pipe" ] || kill $reader 2> /dev/null
wait $reader
[ -p "$WORK/pipe" ] || fail "import to a FIFO: the FIFO was replaced"
grep -q '^picture 0$' "$WORK/from-pipe" || fail "import to a FIFO: nothing arrived"

finish "output files: all checks passed"
