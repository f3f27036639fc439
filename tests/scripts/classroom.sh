#!/bin/bash
# The classroom from the menu alone, headless: the teacher switches the play
# log on, three pupils play under their names (each Play hands the game its
# own log in logs/), the Results screen saves the report, and the report tool
# gives the same files. The HTML page is then loaded in headless Chromium and
# checked by its text and its chart.
# Arguments: the game directory (with the built programs) and the source dir.
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir classroom
for program in utility mazequiz-report; do
    [ -x "$GAME_DIR/$program" ] || { echo "FAIL: $GAME_DIR/$program was not built"; exit 1; }
done
dir=$WORK/game
mkdir -p "$dir"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$GAME_DIR/mazequiz" "$GAME_DIR/utility" "$dir/"
cd "$dir" || exit 1

# Settings: down to "Play log" (after the ten settings), switch it on, save.
printf '0.5 down enter down down down down down down down down down down right\n1.0 end enter\n1.5 end enter\n' \
    >"$WORK/settings.keys"
./utility --headless --keys "$WORK/settings.keys" >"$WORK/settings.out" 2>&1 || fail "settings: $(cat "$WORK/settings.out")"
grep -qx 'play_log = on' menu.cfg || fail "menu.cfg does not switch the log on: $(cat menu.cfg 2>&1)"

# A wrong answer ("up" and "new" taken as belonging together) or a right one,
# then Esc and "n" back to the menu.
cat >"$WORK/wrong.keys" <<'KEYS'
4 left
6.6 up
7.2 left
10 space
10.7 enter
14 esc
18 "n"
KEYS
cat >"$WORK/right.keys" <<'KEYS'
4 left
6.6 up
7.2 left
10.2 enter
14 esc
16 "B" "E"
17 enter
19 "n"
KEYS
play() {  # NAME ANSWER TIME
    local name=$1 answer=$2 time=$3 out
    printf '0.5 enter\n1.0 "%s" enter\n' "$name" >"$WORK/play.keys"
    out=$(./utility --headless --keys "$WORK/play.keys" --time "$time" 2>&1)
    case "$out" in
        "chain: MAZEQUIZ.EXE --log logs/"*) ;;
        *) fail "Play for $name did not start the game with a log: $out"; return ;;
    esac
    # The hand-over line quotes what needs quoting; run the game as the menu would.
    eval "set -- ${out#chain: MAZEQUIZ.EXE}"
    ./mazequiz --headless --keys "$WORK/$answer.keys" --time "$time" "$@" >"$WORK/game.out" 2>&1 ||
        fail "the game of $name failed: $(cat "$WORK/game.out")"
    grep -qx 'chain: UTILITY.EXE' "$WORK/game.out" || fail "the game of $name did not go back to the menu"
}
play Anna wrong 09:00:00
play Ben right 09:10:00
play "Cleo M" wrong 09:20:00

logs=$(ls logs | tr '\n' ' ')
[ "$logs" = "2000-01-01_09-00-01_Anna.jsonl 2000-01-01_09-10-01_Ben.jsonl 2000-01-01_09-20-01_Cleo_M.jsonl " ] ||
    fail "the log files are: $logs"
for name in Anna Ben "Cleo M"; do
    grep -l "\"event\":\"game_start\",\"log_version\":2,\"player\":\"$name\",\"date\":\"2000-01-01\"" logs/* >/dev/null ||
        fail "no game_start names $name"
done
[ "$(grep -c '"event":"game_over"' logs/*Anna* logs/*Ben* logs/*Cleo* | cut -d: -f2 | tr -d '\n')" = 111 ] ||
    fail "not every log ends its game"

# Results, then "Save report.html and report.csv".
printf '0.5 down down down down enter\n1.0 down enter\n1.5 esc end enter\n' >"$WORK/results.keys"
./utility --headless --keys "$WORK/results.keys" >"$WORK/results.out" 2>&1 || fail "results: $(cat "$WORK/results.out")"
[ -f report.html ] && [ -f report.csv ] || fail "the Results screen saved no report"
expected_csv=$(printf '\xef\xbb\xbfplayer,topic,title,left_entry,left_word,right_entry,right_word,together,asked,wrong\r\n"Anna",0,"Opposites",3,"up",9,"new",no,1,1\r\n"Ben",0,"Opposites",3,"up",9,"new",no,1,0\r\n"Cleo M",0,"Opposites",3,"up",9,"new",no,1,1\r')
[ "$(cat report.csv)" = "$expected_csv" ] || fail "report.csv differs: $(cat -A report.csv)"

# The tool reads the same logs into the same files.
mkdir -p "$WORK/tool"
"$GAME_DIR/mazequiz-report" --html "$WORK/tool/report.html" --csv "$WORK/tool/report.csv" logs >"$WORK/tool.out" 2>&1 ||
    fail "mazequiz-report failed: $(cat "$WORK/tool.out")"
cmp -s report.html "$WORK/tool/report.html" || fail "the tool's report.html differs from the menu's"
cmp -s report.csv "$WORK/tool/report.csv" || fail "the tool's report.csv differs from the menu's"
# A cut line is left out with a note; a log that cannot be read fails.
cp logs/*Anna* "$WORK/cut.jsonl"
printf '{"t":30.000,"event":"quest' >>"$WORK/cut.jsonl"
"$GAME_DIR/mazequiz-report" --html "$WORK/cut.html" --csv "$WORK/cut.csv" "$WORK/cut.jsonl" >"$WORK/cut.out" 2>&1 ||
    fail "a cut log failed the tool"
grep -q 'cut.jsonl:6: the last line is cut short' "$WORK/cut.out" || fail "no note of the cut line: $(cat "$WORK/cut.out")"
"$GAME_DIR/mazequiz-report" --html "$WORK/x.html" "$WORK/missing.jsonl" >/dev/null 2>&1 && fail "a missing log passed"

# The page in headless Chromium: its text and the chart.
chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium" ]; then
    echo "SKIP: chromium is not installed (apt-get install -y chromium): the page was not loaded"
else
    profile=$(mktemp -d "$WORK/profile-XXXXXX")
    flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
        --disable-component-update --disable-sync "--user-data-dir=$profile")
    [ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
    timeout 120 "$chromium" "${flags[@]}" --dump-dom "file://$dir/report.html" >"$WORK/dom.html" 2>"$WORK/chromium.err" ||
        fail "chromium could not load the page: $(tail -3 "$WORK/chromium.err")"
    timeout 120 "$chromium" "${flags[@]}" --window-size=900,1100 "--screenshot=$WORK/report.png" \
        "file://$dir/report.html" >/dev/null 2>>"$WORK/chromium.err" || fail "chromium took no screenshot"
    [ "$(head -c 8 "$WORK/report.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the screenshot is no PNG"
    # The text of the page's body, one line per table row.
    sed -e 's/<\/tr>/\n/g; s/<\/h[12]>/\n/g; s/<\/p>/\n/g' -e 's/<[^>]*>/ /g' "$WORK/dom.html" |
        sed -e 's/  */ /g; s/^ //; s/ $//' | grep -v '^$' >"$WORK/text.txt"
    for row in "mazequiz results" "3 games of 3 players, every date; from 3 logs." \
        "Player Games Best score Last score Questions answered Right Time played" \
        "Anna 1 0 0 1 0% 0:17" "Ben 1 10 10 1 100% 0:18" "Cleo M 1 0 0 1 0% 0:17" \
        "up (3) - new (9) 2 of 3" "0 Opposites up (3) new (9) no 3 2 Anna, Cleo M"; do
        grep -qxF "$row" "$WORK/text.txt" || fail "the page lacks the line '$row'"
    done
    grep -q '<svg id="chart"' "$WORK/dom.html" || fail "the page has no chart"
    [ "$(grep -o '<rect class="bar"' "$WORK/dom.html" | wc -l)" = 1 ] || fail "the chart should have one bar"
    grep -qi '<script\| src=\| href=\|@import\|url(' "$WORK/dom.html" && fail "the page loads or runs something"
fi
finish "classroom: all checks passed"
