#!/bin/bash
# The content tool as an author uses it: bad options are usage errors
# (status 2), inputs that are no regular files are refused at once, set
# names the game cannot build are refused, a duplicate setting is an error,
# titles with commas build so the game reads them back (and check reads
# every title back), and a build into a played folder keeps the players'
# files unless --reset.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir content-tool
TOOL=$GAME_DIR/mazequiz-content
SRC=$(cd "$2" && pwd)/content
cd "$WORK"

# A picture to import: a screenshot of the first level.
mkdir game && cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt game/
"$BIN" --headless --dir game --until 3 --screenshot pic.png > /dev/null 2>&1 || fail "no screenshot to import"

# 1. Usage errors: status 2 and a message, never an uncaught exception.
for args in "--palette -1" "--palette 256" "--palette x" "--background 16" "--background -1" \
            "--number 40000" "--number 1.5" "--max 0x10" "--max 141x10" "--max 10" "--palette"; do
    # shellcheck disable=SC2086
    "$TOOL" import pic.png out.txt $args > /dev/null 2> err.txt
    rc=$?
    [ $rc -eq 2 ] || fail "import $args: exit $rc"
    grep -q '^mazequiz-content: ' err.txt || fail "import $args: '$(cat err.txt)'"
    grep -q 'terminate\|what()' err.txt && fail "import $args: uncaught exception"
done
"$TOOL" render game out --scale 99 > /dev/null 2>&1
[ $? -eq 2 ] || fail "render --scale 99 is no usage error"
"$TOOL" import pic.png out.txt --palette 0 --background 15 --max 30x20 --number 12 > /dev/null 2> err.txt ||
    fail "good import options refused: $(cat err.txt)"

# 2. Inputs that are no regular files: refused at once, not waited on.
mkfifo fifo.png fifo.dat
timeout 20 "$TOOL" import fifo.png out.txt > /dev/null 2> err.txt
rc=$?
[ $rc -eq 1 ] && grep -q 'not a regular file' err.txt || fail "import of a FIFO: exit $rc, '$(cat err.txt)'"
cp -r "$SRC" src && rm src/mazes.txt && mkfifo src/mazes.txt
timeout 20 "$TOOL" build src built > /dev/null 2> err.txt
rc=$?
[ $rc -ne 0 ] && [ $rc -ne 124 ] && grep -q 'not a regular file' err.txt || fail "build from a FIFO source: exit $rc, '$(cat err.txt)'"
rm -rf src

# 3. Set names: only those the game builds (set0.dat to set5461.dat).
for name in set357913942.dat set-1.dat set5462.dat set01.dat; do
    cp game/set0.dat "$name"
    "$TOOL" export "$name" exported > out.txt 2>&1
    rc=$?
    [ $rc -eq 1 ] && grep -q 'set0.dat to set5461.dat' out.txt || fail "export $name: exit $rc, '$(cat out.txt)'"
    rm -f "$name"
done
cp game/set0.dat set5461.dat
"$TOOL" export set5461.dat exported > out.txt 2>&1 || fail "export set5461.dat: $(cat out.txt)"
grep -q '^picture 32766' exported/pictures5461.txt || fail "set5461.dat exports no picture 32766"

# 4. A duplicate settings line is an error naming both lines.
cp -r "$SRC" dup && echo 'skillLevel = 2' >> dup/parms.txt
"$TOOL" build dup dupgame > out.txt 2>&1
[ $? -eq 1 ] && grep -q 'skillLevel: line .*: set twice (first on line' out.txt || fail "duplicate setting: '$(cat out.txt)'"

# 5. A title with a comma builds quoted, reads back whole in the game, and
# check compares every title with its line.
cp -r "$SRC" titled && sed -i '3s/.*/Countries, capitals/' titled/titles.txt
"$TOOL" build titled titledgame > out.txt 2>&1 || fail "build with a comma title: $(cat out.txt)"
[ "$(sed -n 3p titledgame/titles.txt)" = $'"Countries, capitals"\r' ] || fail "the title is not quoted: $(sed -n 3p titledgame/titles.txt | od -c | head -2)"
"$TOOL" check titledgame > out.txt 2>&1 || fail "check of the quoted title: $(cat out.txt)"
sed -i '3s/.*/Countries, capitals\r/' titledgame/titles.txt
"$TOOL" check titledgame > out.txt 2>&1
[ $? -eq 1 ] && grep -q 'titles.txt: title 2: line 3: "Countries, capitals" reads back as "Countries"' out.txt ||
    fail "check passes an unquoted comma title: '$(cat out.txt)'"

# 6. Building into a played folder keeps what players changed.
"$TOOL" build "$SRC" played > /dev/null 2>&1 || fail "first build"
printf 'ABC\r\n 90 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\n\x1a' > played/his.txt
printf ' 0 \r\n 2 \r\n 0 \r\nsun, -1, moon, -1\r\n\x1a' > played/title3.txt
cp played/his.txt his.before && cp played/title3.txt title3.before && cp played/mz.dat mz.before
echo x >> played/mz.dat  # not a player's file: rebuilt
"$TOOL" build "$SRC" played > out.txt 2>&1 || fail "second build: $(cat out.txt)"
grep -q '^kept his.txt title3.txt (changed since the last build' out.txt || fail "the kept files are not named: '$(cat out.txt)'"
cmp -s played/his.txt his.before || fail "the high scores were replaced"
cmp -s played/title3.txt title3.before || fail "the edited word list was replaced"
cmp -s played/mz.dat mz.before || fail "mz.dat was not rebuilt"
"$TOOL" build "$SRC" played > out.txt 2>&1
grep -q '^kept his.txt title3.txt' out.txt || fail "a later build forgets what it kept: '$(cat out.txt)'"
"$TOOL" build "$SRC" played --reset > out.txt 2>&1 || fail "--reset build: $(cat out.txt)"
grep -q kept out.txt && fail "--reset still keeps: '$(cat out.txt)'"
cmp -s played/his.txt "$GAME_DIR/his.txt" || fail "--reset did not give the empty table"
# A folder built before (no record of the build) keeps files that differ.
rm -rf old && mkdir old && cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt old/ && cp his.before old/his.txt
"$TOOL" build "$SRC" old > out.txt 2>&1
grep -q '^kept his.txt ' out.txt && cmp -s old/his.txt his.before || fail "a folder without a build record: '$(cat out.txt)'"

# 7. One picture into a game folder: add-picture, and a build of a folder that
# holds only the imported picture; the set's other pictures stay.
rm -rf pics && mkdir pics && cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt pics/
cp pics/set1.dat set1.before
"$TOOL" add-picture pic.png pics 1 4 > out.txt 2>&1 || fail "add-picture: $(cat out.txt)"
grep -q '^picture 10 (set1.dat place 4): ' out.txt || fail "add-picture says: '$(cat out.txt)'"
"$TOOL" check pics > out.txt 2>&1 || fail "check after add-picture: $(cat out.txt)"
cmp -s <(head -c $((7 + 4 * 1106)) pics/set1.dat) <(head -c $((7 + 4 * 1106)) set1.before) ||
    fail "add-picture changed the set's other places"
cmp -s pics/set1.dat set1.before && fail "add-picture left the set as it was"
for args in "pic.png pics 1 6" "pic.png pics x 1" "pic.png pics 1 1 --picture-background 2"; do
    # shellcheck disable=SC2086
    "$TOOL" add-picture $args > /dev/null 2> err.txt
    [ $? -eq 2 ] || fail "add-picture $args: not a usage error"
done
"$TOOL" add-picture game/parms.dat pics 1 1 > /dev/null 2> err.txt
[ $? -eq 1 ] && grep -q 'not a PNG or JPEG picture' err.txt || fail "add-picture of no picture: '$(cat err.txt)'"
mkdir onlypic && "$TOOL" import pic.png onlypic/pictures.txt --number 13 > /dev/null || fail "import for the build"
cp pics/set2.dat set2.before
"$TOOL" build onlypic pics > out.txt 2>&1 || fail "build of a folder holding only the picture: $(cat out.txt)"
grep -q '^built 1 picture into set2.dat of pics' out.txt || fail "the pictures' build says: '$(cat out.txt)'"
cmp -s <(head -c $((7 + 1106)) pics/set2.dat) <(head -c $((7 + 1106)) set2.before) ||
    fail "the pictures' build changed picture 12"
"$TOOL" check pics > out.txt 2>&1 || fail "check after the pictures' build: $(cat out.txt)"

# 8. Excel's CSV in Windows-1252: refused with the advice, imported with --from.
rm -rf excel && mkdir excel && cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt excel/
printf 'Wort;Bedeutung\r\nM\xfcller;miller\r\n' > excel.csv
"$TOOL" import-pairs excel.csv excel 3 > out.txt 2>&1
[ $? -eq 1 ] && grep -q 'import it with --from windows-1252' out.txt || fail "a Windows-1252 CSV: '$(cat out.txt)'"
"$TOOL" import-pairs excel.csv excel 3 --from windows-1252 > out.txt 2>&1 || fail "--from windows-1252: $(cat out.txt)"
grep -q $'M\x81ller' excel/title3.txt || fail "the letters of a Windows-1252 CSV: $(od -c excel/title3.txt | head -3)"
"$TOOL" import-pairs excel.csv excel 3 --from latin1 > /dev/null 2>&1
[ $? -eq 2 ] || fail "import-pairs --from latin1 is no usage error"

finish "content tool: all checks passed"
