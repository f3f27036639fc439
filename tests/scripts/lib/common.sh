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

# A test that changes the machine (adds accounts, installs packages): it
# runs only when MQ_SYSTEM_TESTS=1 (CI sets it), else the script ends with
# the skip status 77. A script that calls this is given the ctest label
# "system" (CMakeLists.txt looks for the call).
system_test() {
    if [ "${MQ_SYSTEM_TESTS:-}" != 1 ]; then
        echo "SKIP: $* (a system test: MQ_SYSTEM_TESTS=1 runs it)"; exit 77
    fi
}

# A pupil's account for permission checks (root passes every one of them):
# made now as mqNAME<pid> and removed when the script ends (after
# make_work_dir, whose folder it opens to the account). as_pupil CMD... runs
# CMD as that account, give_to_pupil PATH... makes the paths its own. Not
# run as root, both use the user running the script. Run as root without
# MQ_SYSTEM_TESTS=1, no account is added: a user and group number that no
# account has stands in for the pupil.
pupil_account() {
    PUPIL=mq$1$$
    chmod 755 "$WORK"
    if [ "$(id -u)" -eq 0 ] && [ "${MQ_SYSTEM_TESTS:-}" != 1 ]; then
        PUPIL_ID=$((60000 + $$ % 4000))
        while getent passwd "$PUPIL_ID" > /dev/null || getent group "$PUPIL_ID" > /dev/null; do
            PUPIL_ID=$((PUPIL_ID + 1))
        done
        as_pupil() { HOME=/nonexistent setpriv --reuid="$PUPIL_ID" --regid="$PUPIL_ID" --clear-groups -- "$@"; }
        give_to_pupil() { chown -R "$PUPIL_ID:$PUPIL_ID" "$@"; }
    elif [ "$(id -u)" -eq 0 ]; then
        useradd --no-create-home --shell /bin/false "$PUPIL" || { echo "FAIL: useradd $PUPIL"; exit 1; }
        trap 'userdel "$PUPIL" 2>/dev/null; rm -rf "$WORK"' EXIT
        as_pupil() { runuser -u "$PUPIL" -- "$@"; }
        give_to_pupil() { chown -R "$PUPIL" "$@"; }
    else
        as_pupil() { "$@"; }
        give_to_pupil() { :; }
    fi
}

# Exit 1 after the count of failures, or print SUMMARY.
finish() {
    if [ $fails -ne 0 ]; then echo "$fails failure(s)"; exit 1; fi
    echo "$1"
}

# Walks the first life into prize 1 of the first level (maze 0): left, back to
# the start cell, left again so the turns fall on the grid, up the column
# below the prize's corridor, then left into the prize, and answers right.
TO_PRIZE='3 left
4.0 right
4.49 left
5.2 up
6.44 left
11.89 enter'

# The key file of a game that scores 10 points, ends with Esc and enters
# INITIALS into the table: score_keys INITIALS > FILE.
score_keys() {
    printf '%s\n15.8 esc\n17.8 "%s"\n18.8 enter\n' "$TO_PRIZE" "$1"
}

# What desktop-file-validate says of the desktop entry FILE, less its hint
# that an entry in two main categories (Game and Education, on purpose) may
# show in both menus: empty for a good entry.
desktop_entry_problems() {
    desktop-file-validate "$1" 2>&1 |
        grep -v 'hint: value "Game;KidsGame;Education;" for key "Categories" .* contains more than one main category'
}
