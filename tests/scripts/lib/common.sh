# Set-up shared by the script tests, sourced with the script's own arguments
# (the built game directory first): GAME_DIR and BIN, a failure count with
# fail(), the check that the game is built, a temporary work directory and
# the closing line.
. "${BASH_SOURCE[0]%/*}/xvfb.sh"
GAME_DIR=$(cd "$1" && pwd)
BIN=$GAME_DIR/mazequiz
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# Ends the script with a failure unless the game and its data are built.
require_built_game() {
    if [ ! -x "$BIN" ] || [ ! -f "$GAME_DIR/mz.dat" ]; then
        echo "FAIL: no built game in $GAME_DIR"; exit 1
    fi
}

# WORK := a new directory /tmp/mq-NAME-XXXXXX, removed when the script ends.
make_work_dir() {
    WORK=$(mktemp -d "/tmp/mq-$1-XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
}

# Exit 1 after the count of failures, or print SUMMARY.
finish() {
    if [ $fails -ne 0 ]; then echo "$fails failure(s)"; exit 1; fi
    echo "$1"
}
