#!/bin/bash
# The report tool on what a class folder may hold: logs it cannot read (as a
# pupil's account, not root), outputs that name a log or a device, inputs
# that are a FIFO or a device, a log of junk. Each refusal ends with status 1,
# says why, and leaves the earlier report.html and report.csv as they were.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
make_work_dir report-tool
REPORT=$GAME_DIR/mazequiz-report
[ -x "$REPORT" ] || { echo "FAIL: no built report tool in $GAME_DIR"; exit 1; }

pupil_account report

GAME='{"t":1,"event":"game_start","log_version":2,"player":"Anna","date":"2026-03-04","time":"09:00:00","topic":0,"title":"Animals"}
{"t":5,"event":"question","left_entry":1,"left_word":"cat","right_entry":1,"right_word":"kitten","together":true,"correct":true,"points":10}
{"t":9,"event":"game_over","score":10}'

# A fresh class folder: two logs and last week's report, all the pupil's.
fresh() {
    rm -rf "$WORK/class" && mkdir -p "$WORK/class/logs"
    echo "$GAME" > "$WORK/class/logs/a.jsonl"
    echo "$GAME" > "$WORK/class/logs/b.jsonl"
    echo "last week's page" > "$WORK/class/report.html"
    echo "last week's table" > "$WORK/class/report.csv"
    give_to_pupil "$WORK/class"
}

# One case: a name, the set-up (run in the class folder), the tool's
# arguments, the status and a text its standard error must hold.
cases=(
"logs cannot be listed|chmod 300 logs|logs|1|cannot read logs: Permission denied"
"logs cannot be entered|chmod 600 logs|logs|1|cannot read logs: Permission denied"
"a log cannot be read|chmod 200 logs/b.jsonl|logs|1|cannot read logs/b.jsonl: Permission denied"
"no such log|:|logs/c.jsonl|1|cannot read logs/c.jsonl: No such file or directory"
"--html followed by the logs|:|--html logs/a.jsonl logs/b.jsonl|1|logs/a.jsonl is named as a play log"
"the page is a link to a log|ln -s logs/a.jsonl page.html|--html page.html logs|1|page.html is one of the logs read (logs/a.jsonl)"
"the table is a hard link to a log|ln logs/b.jsonl table.txt|--csv table.txt logs|1|table.txt is one of the logs read (logs/b.jsonl)"
"a FIFO as a log|mkfifo pipe.jsonl|pipe.jsonl|1|cannot read pipe.jsonl: not a regular file"
"a device as a log|:|/dev/zero|1|cannot read /dev/zero: not a regular file"
"a device as the page|:|--html /dev/full logs|1|cannot write /dev/full: not a regular file"
"a table in a folder it cannot write (the page stays too)|mkdir out; chmod 500 out|--csv out/r.csv logs|1|cannot write out/r.csv: Permission denied"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name setup args status message <<<"$c"
    fresh
    (cd "$WORK/class" && as_pupil bash -c "$setup")
    # shellcheck disable=SC2086  # the arguments are words
    (cd "$WORK/class" && as_pupil timeout 20 "$REPORT" $args >"$WORK/out" 2>"$WORK/err")
    rc=$?
    [ $rc -eq "$status" ] || fail "$name: exit $rc, $(cat "$WORK/err")"
    grep -qF -- "$message" "$WORK/err" || fail "$name: '$(cat "$WORK/err")' lacks '$message'"
    [ "$(cat "$WORK/class/report.html")" = "last week's page" ] || fail "$name: report.html replaced"
    [ "$(cat "$WORK/class/report.csv")" = "last week's table" ] || fail "$name: report.csv replaced"
    [ "$(cat "$WORK/class/logs/a.jsonl" 2>/dev/null)" = "$GAME" ] || fail "$name: logs/a.jsonl changed"
done

# Options written --opt=value, as the other programs take them.
fresh
(cd "$WORK/class" && as_pupil "$REPORT" --html=page.html --csv=table.csv --date=2026-03-04 logs >"$WORK/out" 2>"$WORK/err") ||
    fail "--opt=value: $(cat "$WORK/err")"
grep -q "2 games of 1 player" "$WORK/class/page.html" 2>/dev/null || fail "--opt=value: no page of the two games"
[ -f "$WORK/class/table.csv" ] || fail "--opt=value: no table.csv"

# Without logs named: "logs" and the drop folder that menu.cfg names (the
# browser pupils'), one pupil in both however the name was typed.
fresh
mkdir -p "$WORK/drop" && echo "$GAME" | sed 's/"Anna"/" anna"/' >"$WORK/drop/web-1.jsonl"
echo "log_folder = $WORK/drop" >"$WORK/class/menu.cfg"
(cd "$WORK/class" && "$REPORT" >"$WORK/out" 2>"$WORK/err") || fail "menu.cfg's drop folder: $(cat "$WORK/err")"
grep -q "3 games of 1 player, every date; from 3 logs" "$WORK/class/report.html" ||
    fail "menu.cfg's drop folder: the page is not of the three logs of one pupil"
rm "$WORK/class/menu.cfg"

# A log of junk: every line counted, twenty listed, on standard error and on the page.
fresh
{ echo "$GAME"; yes 'junk' | head -n 200000; } > "$WORK/class/logs/junk.jsonl"
(cd "$WORK/class" && "$REPORT" logs >"$WORK/out" 2>"$WORK/err") || fail "junk log: $(cat "$WORK/err")"
[ "$(wc -l < "$WORK/err")" -eq 21 ] || fail "junk log: $(wc -l < "$WORK/err") lines on standard error"
grep -q "and 199980 more lines left out" "$WORK/err" || fail "junk log: no count of the lines not listed"
grep -q "and 199980 more lines left out" "$WORK/class/report.html" || fail "junk log: the page lacks the count"
[ "$(stat -c %s "$WORK/class/report.html")" -lt 20000 ] || fail "junk log: a page of $(stat -c %s "$WORK/class/report.html") bytes"
grep -q "3 games of 1 player" "$WORK/class/report.html" || fail "junk log: the games around the junk are lost"

finish "report tool: ${#cases[@]} refusals, --opt=value and a log of junk as expected"
