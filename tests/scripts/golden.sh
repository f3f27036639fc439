#!/bin/bash
# Golden replays: every tests/golden/NAME.keys is played headless on the
# default content, in a temporary copy of the built game directory, and its
# play log, sound log and the SHA-256 of each snapped screen are compared with
# NAME.log, NAME.sound and NAME.screens. A difference prints a diff and fails.
#
#   golden.sh GAME_DIR SOURCE_DIR            compare
#   golden.sh GAME_DIR SOURCE_DIR --update   rewrite the expected files
#   golden.sh ... --keep DIR                 keep each run's directory (snaps,
#                                            logs) in DIR/NAME for a look
#
# A key file may carry two directives in comments:
#   # until: SECONDS          stop the run at this virtual time
#   # setting: NAME = VALUE   play with this setting changed (the data files
#                             are then built from SOURCE_DIR/content)
set -u
# The replays are of the game in English: the system's language plays no part.
export LC_ALL=C
unset LANGUAGE
update=0
keep=
args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --update) update=1 ;;
        --keep) keep=${2:-}; shift ;;
        *) args+=("$1") ;;
    esac
    shift
done
if [ ${#args[@]} -ne 2 ]; then
    echo "usage: golden.sh GAME_DIR SOURCE_DIR [--update]" >&2
    exit 2
fi
GAME_DIR=$(cd "${args[0]}" && pwd) || exit 1
SRC_DIR=$(cd "${args[1]}" && pwd) || exit 1
GOLDEN=$SRC_DIR/tests/golden
BIN=$GAME_DIR/mazequiz
if [ ! -x "$BIN" ] || [ ! -f "$GAME_DIR/mz.dat" ]; then
    echo "FAIL: no built game in $GAME_DIR"
    exit 1
fi
WORK=$(mktemp -d /tmp/mq-golden-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

fails=0
count=0
for keys in "$GOLDEN"/*.keys; do
    [ -f "$keys" ] || continue
    name=$(basename "$keys" .keys)
    count=$((count + 1))
    run=$WORK/$name
    mkdir -p "$run/game" "$run/out"
    cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$run/game/"
    # A stand-in menu program that the system could start: the headless
    # runner checks that, then reports the hand-over instead of starting it.
    printf '#!/bin/sh\n' > "$run/game/utility" && chmod +x "$run/game/utility"

    settings=$(sed -n 's/^# *setting: *//p' "$keys")
    if [ -n "$settings" ]; then
        cp -r "$SRC_DIR/content" "$run/content"
        while IFS= read -r line; do
            setting=$(echo "${line%%=*}" | tr -d ' ')
            value=$(echo "${line#*=}" | tr -d ' ')
            if ! grep -q "^$setting *=" "$run/content/parms.txt"; then
                echo "FAIL: $name: no setting '$setting' in parms.txt"; fails=$((fails + 1)); continue 2
            fi
            sed -i "s/^$setting *=.*/$setting = $value/" "$run/content/parms.txt"
        done <<< "$settings"
        if ! "$GAME_DIR/mazequiz-content" build "$run/content" "$run/game" --reset > "$run/build.txt" 2>&1; then
            echo "FAIL: $name: building the content: $(cat "$run/build.txt")"; fails=$((fails + 1)); continue
        fi
    fi
    until_args=()
    until=$(sed -n 's/^# *until: *//p' "$keys" | head -1)
    [ -n "$until" ] && until_args=(--until "$until")

    cp "$keys" "$run/game/replay.keys"
    (cd "$run/game" && "$BIN" --headless --keys replay.keys "${until_args[@]}" \
        --log "$run/out/$name.log" --sound-log "$run/out/$name.sound" > "$run/stdout.txt" 2> "$run/stderr.txt")
    rc=$?
    if [ $rc -ne 0 ]; then
        echo "FAIL: $name: exit $rc: $(cat "$run/stderr.txt")"; fails=$((fails + 1)); continue
    fi
    # The snaps in the order the key file names them, with the hand-over line.
    : > "$run/out/$name.screens"
    for snap in $(sed -n 's/^[0-9.]* *snap *"\{0,1\}\([^" #]*\)"\{0,1\}.*/\1/p' "$keys"); do
        if [ -f "$run/game/$snap" ]; then
            echo "$snap $(sha256sum < "$run/game/$snap" | cut -d' ' -f1)" >> "$run/out/$name.screens"
        else
            echo "$snap missing" >> "$run/out/$name.screens"
        fi
    done
    cat "$run/stdout.txt" >> "$run/out/$name.screens"

    for kind in log sound screens; do
        expected=$GOLDEN/$name.$kind
        if [ $update -eq 1 ]; then
            cp "$run/out/$name.$kind" "$expected"
        elif [ ! -f "$expected" ]; then
            echo "FAIL: $name: no $name.$kind (record it with golden.sh --update)"; fails=$((fails + 1))
        elif ! diff -u "$expected" "$run/out/$name.$kind" > "$run/diff.txt"; then
            echo "FAIL: $name: $name.$kind differs:"; head -60 "$run/diff.txt"; fails=$((fails + 1))
        fi
    done
done

if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp -r "$WORK"/. "$keep"/
fi
if [ $count -eq 0 ]; then
    echo "FAIL: no key files in $GOLDEN"
    exit 1
fi
if [ $update -eq 1 ]; then
    echo "golden: recorded $count replays in $GOLDEN"
    exit 0
fi
[ $fails -eq 0 ] && echo "golden: $count replays match" || echo "golden: $fails differences"
[ $fails -eq 0 ]
