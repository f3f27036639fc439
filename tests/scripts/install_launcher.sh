#!/bin/bash
# `cmake --install` into a scratch prefix and the launcher as a player meets
# it: the tools on the PATH, "mazequiz --version", the player's own game
# directory made from the pristine default content on the first run, nothing
# of the player's overwritten later, files new in a later version copied in
# (whatever the letter case of the player's), the build tree's launcher doing
# the same, and the desktop entry valid.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
SRC=$(cd "$2" && pwd)
BUILD=$(dirname "$GAME_DIR")
make_work_dir install

PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" 2>&1 || { fail "cmake --install: $(tail -3 "$WORK/install.log")"; finish ""; }
export PATH="$PREFIX/bin:$PATH" HOME=$WORK/home
unset XDG_DATA_HOME
mkdir -p "$HOME"
GAME=$HOME/.local/share/mazequiz

[ "$(command -v mazequiz-content)" = "$PREFIX/bin/mazequiz-content" ] || fail "mazequiz-content is not on the PATH"
[ "$(command -v mazequiz)" = "$PREFIX/bin/mazequiz" ] || fail "the launcher is not on the PATH"
if [ -n "$(find "$BUILD" -maxdepth 2 -name mazequiz-report -type f -perm -u+x)" ]; then
    [ -x "$PREFIX/bin/mazequiz-report" ] || fail "mazequiz-report is not installed in bin"
fi
v=$(mazequiz --version)
[[ "$v" == "mazequiz "[0-9]* ]] || fail "mazequiz --version says '$v'"

# The installed content is the pristine build of content/, not a played directory.
mazequiz-content build "$SRC/content" "$WORK/fresh" > /dev/null || fail "building content/ afresh"
diff -r "$WORK/fresh" "$PREFIX/share/mazequiz/content" > /dev/null || fail "the installed content differs from a fresh build of content/"

# First run: the game directory is made, the programs linked into it.
mazequiz --headless --until 1 > "$WORK/run1.txt" 2>&1 || fail "first run: $(cat "$WORK/run1.txt")"
for f in "$WORK"/fresh/*; do
    cmp -s "$f" "$GAME/$(basename "$f")" || fail "first run: $(basename "$f") not copied"
done
[ -x "$GAME/utility" ] && [ -x "$GAME/mazequiz" ] || fail "first run: the programs are not in the game directory"

# The player's files stay; missing and new default files come in.
echo "the player's table" > "$GAME/his.txt"
rm "$GAME/title7.txt"
mv "$GAME/title6.txt" "$GAME/TITLE6.TXT"
cp "$PREFIX/share/mazequiz/content/set0.dat" "$PREFIX/share/mazequiz/content/set9.dat"
mazequiz --headless --until 1 > "$WORK/run2.txt" 2>&1 || fail "second run: $(cat "$WORK/run2.txt")"
[ "$(cat "$GAME/his.txt")" = "the player's table" ] || fail "the player's his.txt was overwritten"
[ -f "$GAME/title7.txt" ] || fail "a missing title7.txt was not copied in again"
[ -f "$GAME/set9.dat" ] || fail "a picture set new in the content did not reach the game directory"
[ -e "$GAME/title6.txt" ] && fail "title6.txt was copied beside the player's TITLE6.TXT"
ls -A "$GAME" | grep -q '\.new$' && fail "a temporary copy was left behind"

# The build tree's launcher (the README's Play command) uses the same directory.
rm "$GAME/set1.dat"
"$BUILD/bin/mazequiz" --headless --until 1 > "$WORK/run3.txt" 2>&1 || fail "build tree launcher: $(cat "$WORK/run3.txt")"
cmp -s "$BUILD/content/set1.dat" "$GAME/set1.dat" || fail "build tree launcher: set1.dat not copied from build/content"
[ "$(readlink "$GAME/utility")" = "$GAME_DIR/utility" ] || fail "build tree launcher: utility is not linked to the built one"
[ "$(cat "$GAME/his.txt")" = "the player's table" ] || fail "build tree launcher: his.txt overwritten"

# XDG_DATA_HOME chooses the place; a relative one is ignored.
XDG_DATA_HOME=$WORK/xdg mazequiz --headless --until 1 > /dev/null 2>&1 || fail "run with XDG_DATA_HOME"
[ -f "$WORK/xdg/mazequiz/mz.dat" ] || fail "XDG_DATA_HOME was not used"
(cd "$WORK" && XDG_DATA_HOME=relative mazequiz --headless --until 1 > /dev/null 2>&1) || fail "run with a relative XDG_DATA_HOME"
[ -e "$WORK/relative" ] && fail "a relative XDG_DATA_HOME was used"

if command -v desktop-file-validate > /dev/null; then
    # The entry is in two main categories, Game and Education, on purpose: the
    # validator's hint that it may show in both menus is all it may say.
    out=$(desktop-file-validate "$PREFIX/share/applications/mazequiz.desktop" 2>&1 |
        grep -v 'hint: value "Game;KidsGame;Education;" for key "Categories" .* contains more than one main category')
    [ -z "$out" ] || fail "desktop-file-validate: $out"
else
    echo "SKIP: desktop-file-validate missing (desktop-file-utils)"
fi

finish "install and launcher: all checks passed"
