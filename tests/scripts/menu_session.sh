#!/bin/bash
# The built menu program, headless: a scripted session that changes the
# settings and a word list (files checked byte for byte), Play handing over
# to the game, and a save that cannot be written leaving the old file.
# Arguments: the game directory (with the built programs) and the source dir.
set -euo pipefail

game_dir=$(cd "$1" && pwd)
utility=$game_dir/utility
if [ ! -x "$utility" ]; then
    echo "FAIL: $utility was not built"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A small game directory: settings (sound on, skill 1, 3 lives, chasers 1,
# topic 0, background 1, palette 1, automatic prizes), two topics, an empty
# score table, a picture set, a stand-in maze bank, and the menu with a
# stand-in game program beside it (the menu hands over to the game installed
# beside it).
make_dir() {
    local d=$1
    mkdir -p "$d"
    printf '\xfd\0\0\0\0\x14\0\x01\0\0\0\x01\0\x03\0\x01\0\0\0\0\0\x01\0\x01\0\xff\xff' >"$d/parms.dat"
    printf '\xfd\0\0\0\0\x04\0\0\0\0\0' >"$d/mz.dat"
    printf 'Animals\r\nColours\r\nT2\r\nT3\r\nT4\r\nT5\r\nT6\r\nT7\r\n\x1a' >"$d/titles.txt"
    printf ' 1 \r\n 0 \r\n 0 \r\ncat\r\n 0 \r\nkitten\r\n 1 \r\ndog\r\n-1 \r\npuppy\r\n-1 \r\n\x1a' >"$d/title0.txt"
    printf ' 0 \r\n 2 \r\n 0 \r\nred\r\n-1 \r\nrouge\r\n-1 \r\n\x1a' >"$d/title1.txt"
    printf '\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a' >"$d/his.txt"
    # set0.dat: pictures 0 and 1, each a 4 x 2 block of colour 3.
    { printf '\xfd\0\0\0\0\x58\x04\x08\0\x02\0\xff\xff'; head -c 1100 /dev/zero; printf '\x08\0\x02\0\xff\xff'; } >"$d/set0.dat"
    printf '#!/bin/sh\n' >"$d/mazequiz"
    chmod +x "$d/mazequiz"
    cp "$utility" "$d/utility"
}

# ---- 1. settings and a word list -------------------------------------------
dir=$work/edit
make_dir "$dir"
cat >"$work/edit.keys" <<'EOF'
# Settings: topic 1, skill 0, 5 lives, background 2, save.
0.5 down enter right down left down right right
1.0 down down down down right end enter
# Topics: topic 1; its title becomes "Colours, French".
1.5 down enter enter enter
2.0 backspace backspace backspace backspace backspace backspace backspace
2.5 "Colours, French"
# Entry 1: right word " rouge " (blanks kept), right picture 1.
3.0 enter down down down enter down down enter
3.5 backspace backspace backspace backspace backspace " rouge "
4.0 enter down right right esc
# A new entry blue / bleu, then save and quit.
4.5 down enter enter "blue" enter
5.0 down down enter "bleu" enter esc
5.5 end enter esc esc end enter
EOF
if ! (cd "$work" && "$dir/utility" --headless --dir "$dir" --keys "$work/edit.keys" >"$work/edit.out" 2>&1); then
    fail "edit session did not end normally: $(cat "$work/edit.out")"
fi
printf '\xfd\0\0\0\0\x14\0\x01\0\0\0\0\0\x05\0\x01\0\0\0\x01\0\x02\0\x01\0\xff\xff' >"$work/parms.expected"
printf ' 1 \r\n 2 \r\n 0 \r\nred\r\n-1 \r\n" rouge "\r\n 1 \r\nblue\r\n-1 \r\nbleu\r\n-1 \r\n\x1a' >"$work/title1.expected"
printf 'Animals\r\n"Colours, French"\r\nT2\r\nT3\r\nT4\r\nT5\r\nT6\r\nT7\r\n\x1a' >"$work/titles.expected"
cmp "$dir/parms.dat" "$work/parms.expected" || fail "parms.dat differs"
cmp "$dir/title1.txt" "$work/title1.expected" || fail "title1.txt differs"
cmp "$dir/titles.txt" "$work/titles.expected" || fail "titles.txt differs"
grep -q chain "$work/edit.out" && fail "the edit session started the game"

# ---- 2. Play hands over to the game ----------------------------------------
dir=$work/play
make_dir "$dir"
echo '0.5 enter' >"$work/play.keys"
if ! (cd "$work" && "$dir/utility" --headless --dir "$dir" --keys "$work/play.keys" >"$work/play.out" 2>&1); then
    fail "play session did not end normally: $(cat "$work/play.out")"
fi
grep -qx 'chain: MAZEQUIZ.EXE --seed [0-9]*' "$work/play.out" || fail "Play did not start the game: $(cat "$work/play.out")"

# With a game program the system cannot start, Play stays in the menu.
printf '\0garbage' >"$dir/mazequiz"
echo '0.5 enter' >"$work/play.keys"
(cd "$work" && "$dir/utility" --headless --dir "$dir" --keys "$work/play.keys" --until 5 >"$work/play3.out" 2>&1) ||
    fail "menu with a damaged game program failed: $(cat "$work/play3.out")"
grep -q chain "$work/play3.out" && fail "chained to a damaged program"

# Without the game program Play stays in the menu.
rm "$dir/mazequiz"
echo '0.5 enter' >"$work/play.keys"
(cd "$work" && "$dir/utility" --headless --dir "$dir" --keys "$work/play.keys" --until 5 >"$work/play2.out" 2>&1) ||
    fail "menu without the game program failed: $(cat "$work/play2.out")"
grep -q chain "$work/play2.out" && fail "chained to a missing program"

# ---- 3. a save that cannot be written --------------------------------------
dir=$work/full
make_dir "$dir"
cp "$dir/parms.dat" "$work/parms.before"
printf '0.5 down enter down right end enter\n1.0 esc "n" end enter\n' >"$work/full.keys"
# No file may grow beyond 0 blocks: every write fails, as on a full disk.
if ! (cd "$work" && trap '' XFSZ && ulimit -f 0 && "$dir/utility" --headless --dir "$dir" --keys "$work/full.keys" >"$work/full.out" 2>&1); then
    fail "full-disk session did not end normally: $(cat "$work/full.out")"
fi
cmp "$dir/parms.dat" "$work/parms.before" || fail "parms.dat changed although it could not be written"
leftovers=$(find "$dir" -name '*.tmp*' | wc -l)
[ "$leftovers" -eq 0 ] || fail "a temporary file was left behind"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "menu session: all checks passed"
