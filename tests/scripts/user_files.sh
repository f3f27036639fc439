#!/bin/bash
# The menu finds files where teachers keep them, headless with a home folder
# of its own: a picture from a Documents folder named in the user-dirs file
# (a folder name with umlauts and blanks) goes into a free place of a set,
# pairs come from a long UTF-8 file name in Downloads, where a FIFO beside it
# is neither offered nor blocks the listing.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir user-files
cd "$WORK"
mkdir game && cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt game/ && cp "$GAME_DIR/utility" game/
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config
docs="$HOME/Eigene Dateien/Bilder für 3a"
mkdir -p "$docs" "$HOME/Downloads" "$XDG_CONFIG_HOME"
echo 'XDG_DOCUMENTS_DIR="$HOME/Eigene Dateien"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
"$BIN" --headless --dir game --until 3 --screenshot "$docs/Labyrinth.png" > /dev/null 2>&1 || fail "no picture to import"
printf 'Land;Hauptstadt;;\r\nFrankreich;Paris;-1;-1\r\n\xc3\x96sterreich;Wien;-1;-1\r\n' \
    > "$HOME/Downloads/Hauptstädte Europas und ihre Länder für die Klasse.csv"
mkfifo "$HOME/Downloads/a pipe.csv"
highest_set=$(ls game/set*.dat | sed 's/.*set\([0-9]*\)\.dat/\1/' | sort -n | tail -1)
next_set=$((highest_set + 1))

# Topic 0, Import a picture (the line above Import pairs), Documents, the
# folder, the picture, Enter stores it.
cat > keys.txt << 'KEYS'
1 down down enter
2 enter
3 end up up enter
4 enter
5 down enter
6 down enter
7 enter
8 snap stored.txt
KEYS
"$GAME_DIR/utility" --headless --dir game --keys keys.txt --until 9 > out.txt 2>&1 || fail "menu: $(cat out.txt)"
[ -f "game/set$next_set.dat" ] || fail "the picture was not stored in a new set$next_set.dat: $(ls game)"
"$GAME_DIR/mazequiz-content" check game > check.txt 2>&1 || fail "check after the import: $(cat check.txt)"

# Topic 1, Import pairs, Downloads: the long name first, then the FIFO.
cat > keys.txt << 'KEYS'
1 down down enter
2 down enter
3 end up enter
4 down enter
5 down enter
6 enter "y"
7 end enter
8 esc esc end enter
KEYS
"$GAME_DIR/utility" --headless --dir game --keys keys.txt --until 9 > out.txt 2>&1 || fail "menu: $(cat out.txt)"
grep -q 'Frankreich' game/title1.txt && grep -q 'Paris' game/title1.txt || fail "the pairs were not saved: $(cat game/title1.txt)"
grep -q 'Hauptstadt' game/title1.txt && fail "the header line was imported as a pair"
finish "user files: all checks passed"
