#!/bin/bash
# The content tool on what a pupil's account cannot read or write (run as
# an account that is not root): a game folder it cannot list, sources it
# cannot read, a list or a CSV it cannot read, a list it cannot write, a
# build into its own sources. Each ends with status 1, names the system's
# reason, and changes nothing: no player file reset, no backup replaced.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir content-unreadable
TOOL=$GAME_DIR/mazequiz-content
SRC=$(cd "$2" && pwd)/content

pupil_account content

# A played game folder (its own scores and settings, a backup of topic 3)
# and a copy of the sources, all the pupil's.
fresh() {
    rm -rf "$WORK/game" "$WORK/src" && mkdir "$WORK/game"
    cp -r "$SRC" "$WORK/src"
    cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/game/"
    "$TOOL" build "$WORK/src" "$WORK/game" > /dev/null || fail "the first build failed"
    printf 'ZZ 990\r\n' > "$WORK/game/his.txt"
    printf 'the old backup' > "$WORK/game/title3.bak"
    printf 'cat;kitten\r\ndog;puppy\r\n' > "$WORK/pairs.csv"
    give_to_pupil "$WORK/game" "$WORK/src" "$WORK/pairs.csv"
    (cd "$WORK" && find game src pairs.csv -type f -exec md5sum {} + | sort -k2) > "$WORK/before"
}

# One case: a name, the set-up (run in $WORK), the tool's arguments, a text
# the output must hold.
cases=(
"build into a game folder it cannot list|chmod 300 game|build src game|cannot read game: Permission denied"
"build from sources it cannot list|chmod 300 src|build src game|cannot read src: Permission denied"
"build from a source it cannot read|chmod 200 src/mazes.txt|build src game|src/mazes.txt: Permission denied"
"build keeping a score table it cannot read|chmod 200 game/his.txt|build src game|game/his.txt: Permission denied"
"build into its own sources|:|build src src --reset|src is the source folder itself"
"build into its own sources by another path|ln -s src same|build src same/. --reset|is the source folder itself"
"import-pairs into a list it cannot write|chmod 444 game/title3.txt|import-pairs pairs.csv game 3|game/title3.txt: cannot be written: Permission denied"
"import-pairs into a list it cannot read|chmod 200 game/title3.txt|import-pairs pairs.csv game 3|game/title3.txt: Permission denied"
"import-pairs of a CSV it cannot read|chmod 200 pairs.csv|import-pairs pairs.csv game 3|pairs.csv: cannot be read: Permission denied"
"convert of a list it cannot read|chmod 200 game/title1.txt|convert game/title1.txt|game/title1.txt: cannot be read: Permission denied"
"check of a game folder it cannot list|chmod 300 game|check game|cannot read game: Permission denied"
"check of settings it cannot read|chmod 200 game/parms.dat|check game|cannot read game/parms.dat: Permission denied"
"export of a data file it cannot read|chmod 200 game/parms.dat|export game/parms.dat out|game/parms.dat: cannot be read: Permission denied"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name setup args message <<<"$c"
    fresh
    (cd "$WORK" && bash -c "$setup")
    # shellcheck disable=SC2086  # the arguments are words
    (cd "$WORK" && as_pupil "$TOOL" $args > "$WORK/out" 2>&1)
    rc=$?
    [ $rc -eq 1 ] || fail "$name: exit $rc, $(cat "$WORK/out")"
    grep -qF -- "$message" "$WORK/out" || fail "$name: '$(cat "$WORK/out")' lacks '$message'"
    chmod -R u+rwX "$WORK/game" "$WORK/src" "$WORK/pairs.csv"
    (cd "$WORK" && find game src pairs.csv -type f -exec md5sum {} + | sort -k2) > "$WORK/after"
    diff -q "$WORK/before" "$WORK/after" > /dev/null || fail "$name: files changed: $(diff "$WORK/before" "$WORK/after" | head -4)"
done

finish "content tool: ${#cases[@]} refusals that change nothing"
