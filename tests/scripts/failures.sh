#!/bin/bash
# Every fatal failure of the game, end to end: the built program runs headless
# in a fresh copy of the default game directory that one case has damaged, and
# must end with status 1, exactly one line "<message> at address <place>" on
# standard error (the loader's "Error in EXE file" has no place; a second line
# gives the system's reason where a file exists but cannot be read or run),
# and not a single file of the directory changed.
#
# A bad music string has no case here: every tune and tone is fixed in the
# game's code and none is read from a file, so no content can reach one.
#
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir failures

# ---- helpers that damage the copy in the current directory ----

# Settings word INDEX (0-9) of parms.dat := VALUE, as 16-bit little-endian.
set_word() {
    local v=$(( $2 & 0xFFFF ))
    printf "\\$(printf %03o $((v & 255)))\\$(printf %03o $((v >> 8)))" |
        dd of=parms.dat bs=1 seek=$((7 + 2 * $1)) conv=notrunc status=none
}
# The length field of a memory image := L.
set_length() {
    printf "\\$(printf %03o $(($2 & 255)))\\$(printf %03o $(($2 >> 8)))" |
        dd of="$1" bs=1 seek=5 conv=notrunc status=none
}
# First byte of a file := BYTE (decimal).
set_marker() { printf "\\$(printf %03o "$2")" | dd of="$1" bs=1 count=1 conv=notrunc status=none; }
# Keep the first N bytes only.
cut_to() { head -c "$2" "$1" > cut.tmp && mv cut.tmp "$1"; }
crlf() { sed 's/$/\r/'; }
# NAME := bytes of no program format, with the run bit.
damaged_program() { rm -f utility UTILITY.EXE; printf '\0\223\376garbage\002\177' > "$1"; chmod 755 "$1"; }
# The game runs from a programs folder of its own, $WORK/programs-TAG, where
# the menu is not installed (the game hands over to the one installed beside it).
own_programs() {
    mkdir "$WORK/programs-$1" && cp "$BIN" "$WORK/programs-$1/mazequiz" &&
        echo "$WORK/programs-$1/mazequiz" > "$WORK/bin$n"
}

# Eight titles, the one of topic 0 being $1.
titles_with() { { echo "$1"; for i in 1 2 3 4 5 6 7; do echo "Topic $i"; done; } | crlf > titles.txt; }
# Topic 0's word list: the shipped header and sixteen entries of 16-letter words.
long_words() {
    { printf '15\n0\n1\n'; for i in $(seq 0 15); do echo "abcdefghijklmno$((i % 10)), -1, ABCDEFGHIJKLMNO$((i % 10)), -1"; done; } |
        crlf > title0.txt
}

# ---- the cases: name | setup | key script | expected line ----
# The key script is "" (play without keys until the run ends) or one of the
# scripts below.
ESC_N='5 esc
8 "n"'
ESC_ONLY='5 esc'
# A right answer (10 points), Esc, and initials for the table.
HIGH=$(score_keys abc)

CASES=(
"parms.dat missing|rm parms.dat||File not found at address startUp:loadImage:parms.dat"
"mz.dat missing|rm mz.dat||File not found at address startUp:loadImage:mz.dat"
"titles.txt missing|rm titles.txt||File not found at address startUp:openTextFile:titles.txt"
"word list missing|rm title0.txt||File not found at address startUp:openTextFile:title0.txt"
"word list of topic 4 missing|set_word 6 4; rm title4.txt||File not found at address startUp:openTextFile:title4.txt"
"set file of level 1 missing|set_word 6 4; rm set0.dat||File not found at address prepareLevel:loadImage:set0.dat"
"his.txt missing at game over|rm his.txt|ESC_ONLY|File not found at address showHighScores:openTextFile:his.txt"
"parms.dat bad marker|set_marker parms.dat 254||Bad file mode at address startUp:loadImage:parms.dat"
"mz.dat bad marker|set_marker mz.dat 0||Bad file mode at address startUp:loadImage:mz.dat"
"set file bad marker|set_word 6 4; set_marker set0.dat 252||Bad file mode at address prepareLevel:loadImage:set0.dat"
"parms.dat empty|: > parms.dat||Bad file mode at address startUp:loadImage:parms.dat"
"parms.dat shorter than its header|cut_to parms.dat 4||Input past end at address startUp:loadImage:parms.dat"
"parms.dat 10 of 20 bytes|cut_to parms.dat 17||Input past end at address startUp:loadImage:parms.dat"
"mz.dat cut short|cut_to mz.dat 3000||Input past end at address startUp:loadImage:mz.dat"
"mz.dat length past its end|set_length mz.dat 65535||Input past end at address startUp:loadImage:mz.dat"
"set file cut short|set_word 6 4; cut_to set0.dat 2000||Input past end at address prepareLevel:loadImage:set0.dat"
"seven titles|titles_with First; sed -i 8d titles.txt||Input past end at address startUp:readStringItem:titles.txt"
"word list without entries|printf '3\r\n0\r\n0\r\n' > title0.txt||Input past end at address startUp:readStringItem:title0.txt"
"word list lacks a picture number|printf '0\r\n0\r\n0\r\nsun,-1,moon\r\n' > title0.txt||Input past end at address startUp:readIntegerItem:title0.txt"
"word list header cut|printf '3\r\n0\r\n' > title0.txt||Input past end at address startUp:readIntegerItem:title0.txt"
"his.txt of nine items|printf 'AB\r\n5 \r\nCD\r\n4 \r\nEF\r\n3 \r\nGH\r\n2 \r\nIJ\r\n' > his.txt|ESC_ONLY|Input past end at address showHighScores:readIntegerItem:his.txt"
"his.txt empty|: > his.txt|ESC_ONLY|Input past end at address showHighScores:readStringItem:his.txt"
"entry count overflows|sed -i '1s/.*/40000\r/' title0.txt||Overflow at address startUp:readIntegerItem:title0.txt"
"picture number overflows|sed -i '4s/.*/hot, -32769, cold, -1\r/' title0.txt||Overflow at address startUp:readIntegerItem:title0.txt"
"score in his.txt overflows|printf 'AB\r\n99999 \r\nCD\r\n4 \r\nEF\r\n3 \r\nGH\r\n2 \r\nIJ\r\n1 \r\n' > his.txt|ESC_ONLY|Overflow at address showHighScores:readIntegerItem:his.txt"
"entry count above the list's room|sed -i '1s/.*/20\r/' title0.txt||Bad word list at address startUp:readWordList"
"entry count below -1|sed -i '1s/.*/-2\r/' title0.txt||Bad word list at address startUp:readWordList"
"title of 40 characters|titles_with 'A title that is forty characters long...'||Illegal function call at address drawLevelScreen:locate"
"word of 16 characters in a question|long_words|TO_PRIZE|Illegal function call at address askQuestion:blanks"
"mz.dat a folder|rm mz.dat; mkdir mz.dat||File not found at address startUp:loadImage:mz.dat\nmz.dat: not a regular file"
"word list a FIFO|rm title0.txt; mkfifo title0.txt||File not found at address startUp:openTextFile:title0.txt\ntitle0.txt: not a regular file"
"his.txt read-only at a new high score|chmod 444 his.txt|HIGH|Too many files at address enterHighScore:openTextFile:his.txt\nhis.txt: read-only"
"his.txt a folder at a new high score|rm his.txt; mkdir his.txt|ESC_ONLY|File not found at address showHighScores:openTextFile:his.txt\nhis.txt: not a regular file"
"utility missing after n|own_programs missing; rm -f utility UTILITY.EXE|ESC_N|File not found at address showHighScores:chainTo:utility"
"utility damaged after n|own_programs damaged; damaged_program $WORK/programs-damaged/utility|ESC_N|Error in EXE file\nutility: Exec format error"
"utility only in the game folder after n|own_programs planted; printf '#!/bin/sh\\n' > utility; chmod 755 utility|ESC_N|Error in EXE file\nutility: not installed in $WORK/programs-planted"
"topic 8|set_word 6 8||Bad settings at address startUp:topicNumber"
"topic -1|set_word 6 -1||Bad settings at address startUp:topicNumber"
"prize count 4|set_word 9 4||Bad settings at address startUp:prizeCount"
"prize count -2|set_word 9 -2||Bad settings at address startUp:prizeCount"
"background colour 256|set_word 7 256||Illegal function call at address startUp:setColors"
"palette -1|set_word 8 -1||Illegal function call at address startUp:setColors"
"chasers' rule 256|set_word 4 256||Illegal function call at address runChasers:steerChaser"
"chasers' rule -1|set_word 4 -1||Illegal function call at address runChasers:steerChaser"
)

# Permissions bind everyone but root.
if [ "$(id -u)" != 0 ]; then
    CASES+=("parms.dat unreadable|chmod 000 parms.dat||File not found at address startUp:loadImage:parms.dat\nparms.dat: Permission denied")
fi

# Name, size and checksum of every file, sorted: any change, new or removed file shows.
# The high-score lock "his.lck" is the game's own and may appear.
fingerprint() { (cd "$1" && find . -type f ! -name his.lck -print0 | sort -z | xargs -0 sha256sum); }

n=0
for c in "${CASES[@]}"; do
    IFS='|' read -r name setup script expected <<< "$c"
    expected=$(printf '%b' "$expected")  # a second line: the system's reason
    n=$((n + 1))
    dir=$WORK/case$n
    mkdir "$dir"
    cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$dir/"
    [ -x "$GAME_DIR/utility" ] && cp "$GAME_DIR/utility" "$dir/"
    (cd "$dir" && eval "$setup") || { fail "$name: setup failed"; continue; }
    keys=()
    if [ -n "$script" ]; then
        printf '%s\n' "${!script}" > "$WORK/keys$n.txt"
        keys=(--keys "$WORK/keys$n.txt")
    fi
    before=$(fingerprint "$dir")
    run=$BIN
    [ -f "$WORK/bin$n" ] && run=$(cat "$WORK/bin$n")
    "$run" --headless --dir "$dir" "${keys[@]}" --until 60 > "$WORK/out$n.txt" 2> "$WORK/err$n.txt"
    rc=$?
    after=$(fingerprint "$dir")
    got=$(cat "$WORK/err$n.txt")
    [ $rc -eq 1 ] || fail "$name: exit $rc (stderr: $got)"
    [ "$got" = "$expected" ] || fail "$name: stderr '$got', expected '$expected'"
    [ "$before" = "$after" ] || fail "$name: the game directory changed: $(diff <(echo "$before") <(echo "$after") | tail -n +2)"
done

# The long-word case only proves something if the same walk reaches a
# question with the shipped words: it must then end normally and log one.
dir=$WORK/walk
mkdir "$dir" && cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$dir/"
printf '%s\n' "$TO_PRIZE" > "$WORK/walk.txt"
"$BIN" --headless --dir "$dir" --keys "$WORK/walk.txt" --until 20 --log "$WORK/walk.log" > /dev/null 2> "$WORK/walk.err"
rc=$?
[ $rc -eq 0 ] || fail "walk to the prize with the shipped words: exit $rc, $(cat "$WORK/walk.err")"
grep -q '"event":"question","prize":1' "$WORK/walk.log" || fail "the walk to the prize asks no question: $(cat "$WORK/walk.log")"

if [ $fails -ne 0 ]; then echo "$fails failure(s) in $n cases"; exit 1; fi
echo "failures: all $n cases passed"
