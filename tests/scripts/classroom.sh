#!/bin/bash
# The classroom from the menu alone, headless: the teacher switches the play
# log on, three pupils play under their names (each Play hands the game its
# own log in logs/), the Results screen saves the report, and the report tool
# gives the same files. The HTML page is then loaded in headless Chromium and
# checked by its text and its chart.
# Arguments: the game directory (with the built programs) and the source dir;
# then "--pictures DIR" keeps the page's screenshot and the Results screen as
# DIR/report.png and DIR/results.png (the teachers' guide's pictures:
#   bash tests/scripts/classroom.sh build/game . --pictures docs).
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir classroom
pictures=
[ "${3:-}" = --pictures ] && pictures=$(realpath "${4:?--pictures needs a directory}")
for program in utility mazequiz-report; do
    [ -x "$GAME_DIR/$program" ] || { echo "FAIL: $GAME_DIR/$program was not built"; exit 1; }
done
dir=$WORK/game
mkdir -p "$dir"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$GAME_DIR/mazequiz" "$GAME_DIR/utility" "$dir/"
cd "$dir" || exit 1

# Settings: down to "Play log" (after the ten settings), switch it on, then
# the questions to the same order every game (the keys below play known
# questions), save.
printf '0.5 down enter down down down down down down down down down down right\n0.8 down down right\n1.0 end enter\n1.5 end enter\n' \
    >"$WORK/settings.keys"
./utility --headless --keys "$WORK/settings.keys" >"$WORK/settings.out" 2>&1 || fail "settings: $(cat "$WORK/settings.out")"
grep -qx 'new_order = off' menu.cfg || fail "menu.cfg keeps a new order each game: $(cat menu.cfg 2>&1)"
grep -qx 'play_log = on' menu.cfg || fail "menu.cfg does not switch the log on: $(cat menu.cfg 2>&1)"

# A game of three questions on the first level: "up"/"new" and "full"/"sad"
# do not belong together, "early"/"late" do (space turns the answer to "yes").
# A wrong second answer sends the figure back, where a chaser catches it. Esc
# ends the game, Enter leaves the initials empty, "n" goes back to the menu.
game_keys() {  # SECOND_ANSWER THIRD_ANSWER (yes or no)
    printf '4 left\n6.6 up\n7.2 left\n10.2 enter\n11 up\n'
    [ "$1" = yes ] && printf '15.8 space\n'
    printf '16 enter\n17 up\n'
    [ "$2" = yes ] && printf '24.8 space\n'
    printf '25 enter\n27 esc\n29 enter\n32 "n"\n'
}
play() {  # NAME SECOND_ANSWER THIRD_ANSWER TIME
    local name=$1 time=$4 out
    game_keys "$2" "$3" >"$WORK/game.keys"
    printf '0.5 enter\n1.0 "%s" enter\n' "$name" >"$WORK/play.keys"
    out=$(./utility --headless --keys "$WORK/play.keys" --time "$time" 2>&1)
    case "$out" in
        "chain: MAZEQUIZ.EXE --log logs/"*) ;;
        *) fail "Play for $name did not start the game with a log: $out"; return ;;
    esac
    # The hand-over line quotes what needs quoting; run the game as the menu would.
    eval "set -- ${out#chain: MAZEQUIZ.EXE}"
    ./mazequiz --headless --keys "$WORK/game.keys" --time "$time" "$@" >"$WORK/game.out" 2>&1 ||
        fail "the game of $name failed: $(cat "$WORK/game.out")"
    grep -qx 'chain: UTILITY.EXE' "$WORK/game.out" || fail "the game of $name did not go back to the menu"
}
play Anna yes yes 09:00:00  # wrong, then caught
play Ben no yes 09:10:00    # all right
play "Cleo M" no no 09:20:00  # the last one wrong
play Anna no yes 09:30:00   # all right

logs=$(ls logs | tr '\n' ' ')
[ "$logs" = "2000-01-01_09-00-01_Anna.jsonl 2000-01-01_09-10-01_Ben.jsonl 2000-01-01_09-20-01_Cleo_M.jsonl 2000-01-01_09-30-01_Anna.jsonl " ] ||
    fail "the log files are: $logs"
for name in Anna Ben "Cleo M"; do
    grep -l "\"event\":\"game_start\",\"log_version\":2,\"player\":\"$name\",\"date\":\"2000-01-01\"" logs/* >/dev/null ||
        fail "no game_start names $name"
done
[ "$(cat logs/* | grep -c '"event":"game_over"')" = 4 ] || fail "not every log ends its game"

# Results, then "Save report.html and report.csv".
printf '0.5 down down down down enter\n1.0 down enter\n1.5 esc end enter\n' >"$WORK/results.keys"
# The report goes to the teacher's own folder (here a home without a
# Documents folder), as files only she may read; copied here for the checks.
mkdir -p "$WORK/home"
HOME=$WORK/home XDG_CONFIG_HOME= ./utility --headless --keys "$WORK/results.keys" >"$WORK/results.out" 2>&1 ||
    fail "results: $(cat "$WORK/results.out")"
[ -f "$WORK/home/mazequiz-reports/report.html" ] && [ -f "$WORK/home/mazequiz-reports/report.csv" ] ||
    fail "the Results screen saved no report in the teacher's folder"
[ "$(stat -c %a "$WORK/home/mazequiz-reports" "$WORK/home/mazequiz-reports/report.html" | tr '\n' ' ')" = "700 600 " ] ||
    fail "the report is not the teacher's alone: $(ls -la "$WORK/home/mazequiz-reports")"
cp "$WORK/home/mazequiz-reports/report.html" "$WORK/home/mazequiz-reports/report.csv" .
expected_csv=$(printf '\xef\xbb\xbfdate,player,topic,title,left_entry,left_word,right_entry,right_word,together,asked,wrong\r\n'
    printf '%s\r\n' \
    '"2000-01-01","Anna",0,"Opposites",14,"early",14,"late",yes,1,0' '"2000-01-01","Anna",0,"Opposites",8,"full",5,"sad",no,2,1' \
    '"2000-01-01","Anna",0,"Opposites",3,"up",9,"new",no,2,0' '"2000-01-01","Ben",0,"Opposites",14,"early",14,"late",yes,1,0' \
    '"2000-01-01","Ben",0,"Opposites",8,"full",5,"sad",no,1,0' '"2000-01-01","Ben",0,"Opposites",3,"up",9,"new",no,1,0' \
    '"2000-01-01","Cleo M",0,"Opposites",14,"early",14,"late",yes,1,1' '"2000-01-01","Cleo M",0,"Opposites",8,"full",5,"sad",no,1,0' \
    '"2000-01-01","Cleo M",0,"Opposites",3,"up",9,"new",no,1,0')
[ "$(cat report.csv)" = "$expected_csv" ] || fail "report.csv differs: $(cat -A report.csv)"

if [ -n "$pictures" ]; then
    echo '0.5 down down down down enter' >"$WORK/view.keys"
    ./utility --headless --keys "$WORK/view.keys" --until 1 --screenshot "$pictures/results.png" >/dev/null 2>&1 ||
        fail "no picture of the Results screen"
fi

# The tool reads the same logs into the same files.
mkdir -p "$WORK/tool"
"$GAME_DIR/mazequiz-report" --html "$WORK/tool/report.html" --csv "$WORK/tool/report.csv" logs >"$WORK/tool.out" 2>&1 ||
    fail "mazequiz-report failed: $(cat "$WORK/tool.out")"
cmp -s report.html "$WORK/tool/report.html" || fail "the tool's report.html differs from the menu's"
cmp -s report.csv "$WORK/tool/report.csv" || fail "the tool's report.csv differs from the menu's"
# A cut line is left out with a note; a log that cannot be read fails.
cp logs/*09-10-01_Ben* "$WORK/cut.jsonl"
printf '{"t":30.000,"event":"quest' >>"$WORK/cut.jsonl"
"$GAME_DIR/mazequiz-report" --html "$WORK/cut.html" --csv "$WORK/cut.csv" "$WORK/cut.jsonl" >"$WORK/cut.out" 2>&1 ||
    fail "a cut log failed the tool"
grep -q 'cut.jsonl:8: the last line is cut short' "$WORK/cut.out" || fail "no note of the cut line: $(cat "$WORK/cut.out")"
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
    timeout 120 "$chromium" "${flags[@]}" --window-size=900,640 "--screenshot=$WORK/report.png" \
        "file://$dir/report.html" >/dev/null 2>>"$WORK/chromium.err" || fail "chromium took no screenshot"
    [ "$(head -c 8 "$WORK/report.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the screenshot is no PNG"
    [ -n "$pictures" ] && cp "$WORK/report.png" "$pictures/report.png"
    # Printed: the print style sheet asks for A4 (595 x 842 points), and it all fits one page.
    timeout 120 "$chromium" "${flags[@]}" --no-pdf-header-footer "--print-to-pdf=$WORK/report.pdf" \
        "file://$dir/report.html" >/dev/null 2>>"$WORK/chromium.err" || fail "chromium could not print the page"
    grep -aq '/MediaBox \[0 0 59[45][.0-9]* 84[12][.0-9]*\]' "$WORK/report.pdf" || fail "the printed page is not A4"
    [ "$(grep -ac '/Type /Page\b' "$WORK/report.pdf")" = 1 ] || fail "the report does not print on one page"
    # The text of the page's body, one line per table row.
    sed -e 's/<\/tr>/\n/g; s/<\/h[12]>/\n/g; s/<\/p>/\n/g' -e 's/<[^>]*>/ /g' "$WORK/dom.html" |
        sed -e 's/  */ /g; s/^ //; s/ $//' | grep -v '^$' >"$WORK/text.txt"
    for row in "mazequiz results" "4 games of 3 players, every date; from 4 logs." \
        "Player Games Best score Last score Questions answered Right Time played To practise" \
        "Anna 2 50 50 5 80% 0:55" "Ben 1 50 50 3 100% 0:28" "Cleo M 1 20 20 3 67% 0:28 early (14) - late (14)" \
        "early (14) - late (14) 1 of 3" "full (8) - sad (5) 1 of 4" \
        "0 Opposites early (14) late (14) yes 3 1 Cleo M" "0 Opposites full (8) sad (5) no 4 1 Anna" \
        "1 more pair was asked and always answered right."; do
        grep -qxF "$row" "$WORK/text.txt" || fail "the page lacks the line '$row'"
    done
    # A pair nobody answered wrong is counted, not listed.
    grep -q '^0 Opposites up (3) new (9)' "$WORK/text.txt" && fail "the page lists a pair always answered right"
    grep -q '<svg id="chart"' "$WORK/dom.html" || fail "the page has no chart"
    [ "$(grep -o '<rect class="bar"' "$WORK/dom.html" | wc -l)" = 2 ] || fail "the chart should have two bars"
    grep -qi '<script\| src=\| href=\|@import\|url(' "$WORK/dom.html" && fail "the page loads or runs something"
fi
finish "classroom: all checks passed"
