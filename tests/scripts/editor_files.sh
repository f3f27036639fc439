#!/bin/bash
# Word lists from a text editor and pairs from a spreadsheet, end to end with
# the built programs: the game names an editor's file on standard error (its
# own message stays first), check reports it, convert and the menu convert it
# (the old file kept), the converted list plays; import-pairs fills a topic
# or reports the letter it cannot show by line and column; a Windows-1252
# list is reported by check and convert and converted with --from; sources
# with a byte-order mark and CR LF build the same data files.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
SRC=$(cd "$2" && pwd)
TOOL=$GAME_DIR/mazequiz-content
make_work_dir editor

fresh() { rm -rf "$1"; mkdir -p "$1"; cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$GAME_DIR"/mazequiz "$GAME_DIR"/utility "$1/"; }
# Topic 0 as an editor saves it: byte-order mark, LF, UTF-8 letters.
editor_list() { printf '\xef\xbb\xbf2\n0\n0\nEspa\xc3\xb1a\n-1\nMadrid\n-1\n"wet, rainy"\n-1\ndry\n-1\nh\xc3\xa9t\n-1\ncold\n-1\n' > "$1/title0.txt"; }
# The game's own form: CR LF lines and a byte 26 at the end, as the game writes its files.
GAME_LIST=$(printf '2\r\n0\r\n0\r\nEspa\xa4a\r\n-1\r\nMadrid\r\n-1\r\n"wet, rainy"\r\n-1\r\ndry\r\n-1\r\nh\x82t\r\n-1\r\ncold\r\n-1\r\n\x1a' | od -An -tx1)

# ---- the game's message --------------------------------------------------
d=$WORK/game
fresh "$d"
editor_list "$d"
"$d/mazequiz" --headless --dir "$d" --until 5 > "$WORK/game.out" 2> "$WORK/game.err"
rc=$?
[ $rc -eq 1 ] || fail "the game with an editor's word list: exit $rc"
head -1 "$WORK/game.err" | grep -q ' at address ' || fail "the game's own message is not first: $(cat "$WORK/game.err")"
sed -n 2p "$WORK/game.err" | grep -q '^title0.txt was saved by a text editor (UTF-8 text with a byte-order mark and LF line ends).*mazequiz-content convert title0.txt' ||
    fail "no explanation on standard error: $(cat "$WORK/game.err")"

# ---- check and convert ----------------------------------------------------
"$TOOL" check "$d" > "$WORK/check.out"
[ $? -eq 1 ] || fail "check passed an editor's word list"
grep -q '^title0.txt: saved by a text editor' "$WORK/check.out" || fail "check does not name the editor's file: $(cat "$WORK/check.out")"
cp "$d/title0.txt" "$WORK/original"
"$TOOL" convert "$d/title0.txt" > "$WORK/convert.out" || fail "convert failed: $(cat "$WORK/convert.out")"
cmp -s "$d/title0.bak" "$WORK/original" || fail "convert kept no backup of the old file"
[ "$(od -An -tx1 < "$d/title0.txt")" = "$GAME_LIST" ] || fail "converted bytes: $(od -c "$d/title0.txt")"
"$TOOL" check "$d" > "$WORK/check2.out" || fail "check after convert: $(cat "$WORK/check2.out")"
"$d/mazequiz" --headless --dir "$d" --until 5 > /dev/null 2> "$WORK/play.err" || fail "the converted list does not play: $(cat "$WORK/play.err")"
"$TOOL" convert "$d/title0.txt" | grep -q 'already in the game' || fail "a second convert did not leave the file alone"
# A letter the game cannot show: named by line and column, nothing written.
printf 'Stra\xc5\x91e\nT1\nT2\nT3\nT4\nT5\nT6\nT7\n' > "$d/titles.txt"
cp "$d/titles.txt" "$WORK/titles.before"
out=$("$TOOL" convert "$d/titles.txt")
[ $? -eq 1 ] || fail "convert of an unshowable letter succeeded"
echo "$out" | grep -q "titles.txt: line 1, column 5: 'ő' is a letter the game cannot show" || fail "convert: $out"
cmp -s "$d/titles.txt" "$WORK/titles.before" || fail "convert wrote a file it could not convert"

# ---- the menu converts ----------------------------------------------------
d=$WORK/menu
fresh "$d"
editor_list "$d"
cp "$d/title0.txt" "$WORK/original"
printf '%s\n' '0.5 down down enter' '1.0 enter' '1.5 "c"' '2.0 "y"' '2.5 esc esc' '3.0 end enter' > "$WORK/menu.keys"
"$d/utility" --headless --dir "$d" --keys "$WORK/menu.keys" > "$WORK/menu.out" 2>&1 || fail "menu session: $(cat "$WORK/menu.out")"
cmp -s "$d/title0.bak" "$WORK/original" || fail "the menu kept no backup"
[ "$(od -An -tx1 < "$d/title0.txt")" = "$GAME_LIST" ] || fail "menu-converted bytes: $(od -c "$d/title0.txt")"

# ---- import-pairs ---------------------------------------------------------
d=$WORK/pairs
fresh "$d"
printf '\xef\xbb\xbfleft;right;left picture;right picture\r\n\xc3\xa9t\xc3\xa9;summer;;\r\n"fish; chips";"a ""big"" meal"\r\n' > "$WORK/pairs.csv"
"$TOOL" import-pairs "$WORK/pairs.csv" "$d" 2 > "$WORK/import.out" || fail "import-pairs: $(cat "$WORK/import.out")"
grep -q 'imported 2 pairs' "$WORK/import.out" || fail "import-pairs said: $(cat "$WORK/import.out")"
cmp -s "$d/title2.bak" "$GAME_DIR/title2.txt" || fail "import-pairs kept no backup of the old list"
"$TOOL" check "$d" > "$WORK/check3.out" || fail "check after import-pairs: $(cat "$WORK/check3.out")"
grep -q $'^\x82t\x82\r$' "$d/title2.txt" && grep -q $'^fish; chips\r$' "$d/title2.txt" || fail "imported words: $(od -c "$d/title2.txt" | head)"
cp "$d/title2.txt" "$WORK/title2.before"
printf 'ab\tcd\nsun\tStra\xc5\x91e\n' > "$WORK/bad.tsv"
out=$("$TOOL" import-pairs "$WORK/bad.tsv" "$d" 2)
[ $? -eq 1 ] || fail "import-pairs of an unshowable letter succeeded"
echo "$out" | grep -q "bad.tsv: line 2, column 9: 'ő' is a letter the game cannot show" || fail "import-pairs: $out"
cmp -s "$d/title2.txt" "$WORK/title2.before" || fail "a refused import changed the topic"

# ---- a word list of an ANSI editor (Windows-1252, CR LF) -----------------
d=$WORK/ansi
fresh "$d"
printf '2\r\n0\r\n0\r\ncaf\xe9\r\n-1\r\ncoffee\r\n-1\r\nna\xefve\r\n-1\r\nsimple\r\n-1\r\nhot\r\n-1\r\ncold\r\n-1\r\n' > "$d/title0.txt"
cp "$d/title0.txt" "$WORK/ansi.before"
out=$("$TOOL" check "$d")
[ $? -eq 1 ] || fail "check passed a Windows-1252 word list"
echo "$out" | grep -q 'title0.txt: saved by a text editor (Windows-1252 text of an ANSI editor).*convert --from windows-1252 title0.txt' ||
    fail "check on a Windows-1252 list: $out"
out=$("$TOOL" convert "$d/title0.txt")
[ $? -eq 1 ] || fail "convert without --from passed a Windows-1252 word list"
echo "$out" | grep -q 'looks saved by an ANSI editor (Windows-1252' || fail "convert on a Windows-1252 list: $out"
cmp -s "$d/title0.txt" "$WORK/ansi.before" || fail "convert without --from changed the list"
"$TOOL" convert --from windows-1252 "$d/title0.txt" > "$WORK/ansi.out" || fail "convert --from windows-1252: $(cat "$WORK/ansi.out")"
grep -q $'^caf\x82\r$' "$d/title0.txt" && grep -q $'^na\x8bve\r$' "$d/title0.txt" || fail "converted from Windows-1252: $(od -c "$d/title0.txt" | head -4)"
cmp -s "$d/title0.bak" "$WORK/ansi.before" || fail "convert --from kept no backup"
"$TOOL" check "$d" > "$WORK/ansi.check" || fail "check after convert --from: $(cat "$WORK/ansi.check")"

# ---- sources with a byte-order mark and CR LF -----------------------------
s=$WORK/sources
cp -r "$SRC/content" "$s"
for f in "$s"/*.txt; do { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$f"; } > "$f.new" && mv "$f.new" "$f"; done
"$TOOL" build "$s" "$WORK/built" > "$WORK/build.out" || fail "build of BOM/CR LF sources: $(cat "$WORK/build.out")"
for f in "$WORK/built"/*; do
    cmp -s "$f" "$GAME_DIR/$(basename "$f")" || [ "$(basename "$f")" = his.txt ] || fail "$(basename "$f") differs when built from BOM/CR LF sources"
done
printf 'picture 200\n..x\n.?.\n' >> "$s/pictures9.txt"
out=$("$TOOL" build "$s" "$WORK/built2")
echo "$out" | grep -q "pictures9.txt: 200: line 3 column 2: '?' is no colour" || fail "a build error without its line: $out"

finish "editor files: all cases passed"
