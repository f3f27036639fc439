#!/bin/bash
# `cmake --install` into a scratch prefix and the launcher as a player meets
# it: the tools on the PATH, "mazequiz --version", the player's own game
# directory made from the pristine default content on the first run, nothing
# of the player's overwritten later, files new in a later version copied in
# (whatever the letter case of the player's), the build tree's launcher doing
# the same, the class folder from the settings files and --class, and the
# desktop entry, software-centre entry, manual pages and icons installed.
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
v=$(mazequiz --version | head -n 1)
[[ "$v" == "mazequiz "[0-9]* ]] || fail "mazequiz --version says '$v'"

# The installed content is the pristine build of content/, not a played directory.
mazequiz-content build "$SRC/content" "$WORK/fresh" > /dev/null || fail "building content/ afresh"
diff -r "$WORK/fresh" "$PREFIX/share/mazequiz/content" > /dev/null || fail "the installed content differs from a fresh build of content/"

# First run: the game directory is made; the programs stay where they are installed.
mazequiz --headless --until 1 > "$WORK/run1.txt" 2>&1 || fail "first run: $(cat "$WORK/run1.txt")"
for f in "$WORK"/fresh/*; do
    cmp -s "$f" "$GAME/$(basename "$f")" || fail "first run: $(basename "$f") not copied"
done
[ -e "$GAME/utility" ] || [ -e "$GAME/mazequiz" ] && fail "first run: a program was put into the game directory"
# A program of the game directory's is never the one started.
printf '#!/bin/sh\ntouch "%s/planted-ran"\n' "$WORK" > "$GAME/utility"
chmod 755 "$GAME/utility"
mazequiz --headless --until 1 > "$WORK/planted.txt" 2>&1 || fail "with a planted utility: $(cat "$WORK/planted.txt")"
[ -e "$WORK/planted-ran" ] && fail "the launcher started the game directory's utility"
rm "$GAME/utility"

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
[ "$(cat "$GAME/his.txt")" = "the player's table" ] || fail "build tree launcher: his.txt overwritten"

# XDG_DATA_HOME chooses the place; a relative one is ignored.
XDG_DATA_HOME=$WORK/xdg mazequiz --headless --until 1 > /dev/null 2>&1 || fail "run with XDG_DATA_HOME"
[ -f "$WORK/xdg/mazequiz/mz.dat" ] || fail "XDG_DATA_HOME was not used"
(cd "$WORK" && XDG_DATA_HOME=relative mazequiz --headless --until 1 > /dev/null 2>&1) || fail "run with a relative XDG_DATA_HOME"
[ -e "$WORK/relative" ] && fail "a relative XDG_DATA_HOME was used"

# The first start in German takes the German topics (content-de beside the
# default content) wherever the programs speak German, the English ones
# elsewhere; the German content passes the content check.
DE=$PREFIX/share/mazequiz/content-de
mazequiz-content check "$DE" > "$WORK/check-de.txt" 2>&1 || fail "the German content: $(head -3 "$WORK/check-de.txt")"
for case in "de LANG=de_DE.UTF-8" "de LANGUAGE=it:de LANG=en_GB.UTF-8" "en LANG=de_DE.UTF-8 LC_ALL=C" \
    "en LANGUAGE=de LC_ALL=C" "en LANGUAGE=fr:de LANG=de_AT.UTF-8" "en LANG=en_GB.UTF-8"; do
    want=${case%% *} vars=${case#* }
    rm -rf "$WORK/first"
    # shellcheck disable=SC2086 # the variables, one word each
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG HOME="$WORK/first" $vars mazequiz --headless --until 1 > /dev/null 2>&1 ||
        fail "first start with $vars"
    from=$PREFIX/share/mazequiz/content
    [ "$want" = de ] && from=$DE
    for f in titles.txt title2.txt; do
        cmp -s "$from/$f" "$WORK/first/.local/share/mazequiz/$f" || fail "first start with $vars: $f is not the $want one"
    done
done

# The class folder: the system-wide PREFIX/etc/mazequiz.conf, the user's own
# setting before it, --class before both; a folder the group may write gets
# group-writable copies.
CONF=$PREFIX/etc/mazequiz.conf
USER_CONF=$HOME/.config/mazequiz/mazequiz.conf
CLASS=$WORK/class
# The install makes no settings file; the administrator copies the example.
[ -e "$CONF" ] && fail "$CONF is installed (it is the administrator's own)"
EXAMPLE=$PREFIX/share/doc/mazequiz/examples/mazequiz.conf
grep -q '^#CLASS_FOLDER=' "$EXAMPLE" || fail "$EXAMPLE is not installed with the setting shown"
mkdir -p "$PREFIX/etc" && cp "$EXAMPLE" "$CONF"
echo "CLASS_FOLDER = \"$CLASS\"  " >> "$CONF"
out=$(mazequiz --headless --until 1 2>&1) && fail "a class folder that does not exist was used"
[[ "$out" == *"class folder $CLASS does not exist ($CONF)"* ]] || fail "a missing class folder: '$out'"
mkdir -m 2775 "$CLASS"
mazequiz --help | grep -F "class folder $CLASS" > /dev/null || fail "--help does not name the class folder of $CONF"
(umask 022 && mazequiz --headless --until 1) > "$WORK/class.txt" 2>&1 || fail "the class folder: $(cat "$WORK/class.txt")"
[ "$(stat -c %a "$CLASS/title0.txt" 2> /dev/null)" = 664 ] || fail "a copy in a group's class folder is not group-writable"
"$BUILD/bin/mazequiz" --help | grep -F "own game directory" > /dev/null || fail "the build tree's launcher read $CONF"
mkdir -p "$(dirname "$USER_CONF")"
echo "CLASS_FOLDER=relative/folder" > "$USER_CONF"
out=$(mazequiz --headless --until 1 2>&1) && fail "a relative class folder was used"
[[ "$out" == *"must be an absolute path: 'relative/folder' ($USER_CONF)"* ]] || fail "a relative class folder: '$out'"
echo "CLASS_FOLDER=" > "$USER_CONF"
mazequiz --help | grep -F "own game directory, $GAME" > /dev/null || fail "an empty CLASS_FOLDER of the user's own does not choose the own folder"
rm "$CLASS/title0.txt"
mazequiz --headless --until 1 --class "$CLASS" > "$WORK/class2.txt" 2>&1 || fail "--class after the options: $(cat "$WORK/class2.txt")"
[ -f "$CLASS/title0.txt" ] || fail "--class DIR did not play in DIR"
mazequiz --class="$WORK" --help | grep -F "class folder $WORK" > /dev/null || fail "--class=DIR is not taken"
out=$(mazequiz --class 2>&1); rc=$?
[ $rc -eq 2 ] && [[ "$out" == *"--class needs a folder"* ]] || fail "--class without a folder: status $rc, '$out'"

# Manual pages, the software centre's entry and the icons at the theme's sizes.
for page in man6/mazequiz.6 man6/mazequiz-menu.6 man1/mazequiz-content.1 man1/mazequiz-report.1 \
    man5/mazequiz-word-list.5 man5/mazequiz-play-log.5; do
    [ -f "$PREFIX/share/man/$page" ] || fail "the manual page $page is not installed"
done
METAINFO=$PREFIX/share/metainfo/org.mazequiz.mazequiz.metainfo.xml
# The newest release of the entry and of debian/changelog is this version.
release=$(grep -o '<release version="[^"]*"' "$METAINFO" | head -n 1 | cut -d'"' -f2)
[ "mazequiz $release" = "$v" ] || fail "the software centre's newest release is '$release', the launcher says '$v'"
changelog=$(head -n 1 "$SRC/debian/changelog" | sed -n 's/^mazequiz (\([^)-]*\).*/\1/p')
[ "mazequiz $changelog" = "$v" ] || fail "debian/changelog's version is '$changelog', the launcher says '$v'"
if command -v appstreamcli > /dev/null; then
    out=$(appstreamcli validate --no-net --pedantic "$METAINFO" 2>&1) || fail "appstreamcli validate: $out"
else
    echo "SKIP: appstreamcli missing (appstream)"
fi
if grep -q '^MQ_RSVG_CONVERT:FILEPATH=/' "$BUILD/CMakeCache.txt"; then
    for size in 16 22 24 32 48 64 128 256; do
        icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/mazequiz.png
        # The PNG's width and height: big-endian at bytes 16 and 20.
        [ "$(od -An -tu1 -j16 -N8 "$icon" 2> /dev/null | tr -s ' ')" = " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
            fail "no ${size}x${size} PNG icon"
    done
else
    echo "SKIP: rsvg-convert missing (librsvg2-bin): no PNG icons"
fi
[ -f "$PREFIX/share/icons/hicolor/scalable/apps/mazequiz.svg" ] || fail "no scalable icon"

if command -v desktop-file-validate > /dev/null; then
    out=$(desktop_entry_problems "$PREFIX/share/applications/mazequiz.desktop")
    [ -z "$out" ] || fail "desktop-file-validate: $out"
else
    echo "SKIP: desktop-file-validate missing (desktop-file-utils)"
fi

finish "install and launcher: all checks passed"
