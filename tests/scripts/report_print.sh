#!/bin/bash
# The printed report: a class of five pupils with fourteen pairs asked (four
# of them missed, so the chart has bars) prints on one A4 page, a pair a
# line, instead of spilling a row or two onto a second page. Printed to PDF
# by headless Chromium; the PDF's page objects are counted.
# Arguments: the built game directory, the source directory.
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
make_work_dir report-print
[ -x "$GAME_DIR/mazequiz-report" ] || { echo "FAIL: $GAME_DIR/mazequiz-report was not built"; exit 1; }
chromium=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$chromium" ]; then
    echo "SKIP: chromium is not installed (apt-get install -y chromium): the report was not printed"
    exit 0
fi

mkdir "$WORK/logs"
for p in 0 1 2 3 4; do
    name=$(echo "Anna Ben Cleo Dario Emma" | cut -d' ' -f$((p + 1)))
    {
        printf '{"t":1,"event":"game_start","log_version":2,"player":"%s","date":"2026-03-04","time":"09:0%d:00","topic":0,"title":"Opposites"}\n' \
            "$name" "$p"
        for i in $(seq 14); do
            [ $((i % 5)) = "$p" ] || continue
            right=true
            [ $((i % 3)) = 0 ] && right=false
            printf '{"t":%d,"event":"question","left_entry":%d,"left_word":"left%d","right_entry":%d,"right_word":"right%d","together":true,"correct":%s,"points":0}\n' \
                $((i + 1)) "$i" "$i" "$i" "$i" "$right"
        done
    } >"$WORK/logs/$p.jsonl"
done
"$GAME_DIR/mazequiz-report" --html "$WORK/report.html" --csv "$WORK/report.csv" "$WORK/logs" \
    >"$WORK/report.out" 2>&1 ||
    fail "the report tool failed: $(cat "$WORK/report.out")"
[ "$(grep -c '<tr><td>0 Opposites' "$WORK/report.html")" = 14 ] || fail "the report does not list the 14 pairs"

profile=$(mktemp -d "$WORK/profile-XXXXXX")
flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
    --disable-component-update --disable-sync "--user-data-dir=$profile" --no-pdf-header-footer)
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
timeout 120 "$chromium" "${flags[@]}" "--print-to-pdf=$WORK/report.pdf" "file://$WORK/report.html" \
    >/dev/null 2>"$WORK/chromium.err" || fail "chromium did not print: $(tail -3 "$WORK/chromium.err")"
pages=$(grep -a -c '/Type */Page\b' "$WORK/report.pdf")
[ "$pages" = 1 ] || fail "the report prints on $pages pages"

finish "the report of five pupils and fourteen pairs prints on one page"
