#!/bin/bash
# The printed report, printed to PDF by headless Chromium (the PDF's page
# objects counted): a class of five pupils with fourteen pairs asked (four of
# them missed) prints on one A4 page and lists only the four; a class of
# twenty-five over a term (twelve days of three games each) prints on at
# most three pages with every missed pair and every pupil's days.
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
# report NAME: the report of $WORK/NAME into $WORK/NAME.html and .csv.
report() {
    "$GAME_DIR/mazequiz-report" --html "$WORK/$1.html" --csv "$WORK/$1.csv" "$WORK/$1" >"$WORK/$1.out" 2>&1 ||
        fail "the report tool failed: $(cat "$WORK/$1.out")"
}
# pages NAME: the pages of $WORK/NAME.html printed.
pages() {
    local profile
    profile=$(mktemp -d "$WORK/profile-XXXXXX")
    local flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
        --disable-component-update --disable-sync "--user-data-dir=$profile" --no-pdf-header-footer)
    [ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
    timeout 120 "$chromium" "${flags[@]}" "--print-to-pdf=$WORK/$1.pdf" "file://$WORK/$1.html" \
        >/dev/null 2>"$WORK/chromium.err" || fail "chromium did not print: $(tail -3 "$WORK/chromium.err")"
    grep -a -c '/Type */Page\b' "$WORK/$1.pdf"
}
# missed NAME: the pairs of NAME.csv answered wrong at least once, over every date and pupil.
missed() {
    awk -F'","|",|,"|,' 'NR > 1 { key = $3 " " $5 " " $7; wrong[key] += $NF } END { for (k in wrong) if (wrong[k] > 0) n++; print n + 0 }' \
        "$WORK/$1.csv"
}

report logs
[ "$(grep -c '<tr><td>0 Opposites' "$WORK/logs.html")" = 4 ] || fail "the report does not list the 4 pairs missed"
grep -q '10 more pairs were asked and always answered right' "$WORK/logs.html" ||
    fail "the report does not count the 10 pairs always answered right"
n=$(pages logs)
[ "$n" = 1 ] || fail "the report of five pupils prints on $n pages"

# A term: 25 pupils, 12 days each, three games a day of eight questions on a
# topic of twelve entries; two pairs are hard for everyone, the others missed
# now and then.
mkdir "$WORK/term"
awk -v dir="$WORK/term" 'BEGIN {
    srand(7)
    split("Anna Ben Cleo Dario Emma Finn Greta Hugo Ida Jonas Klara Leon Mia Noah Olga Paul Quirin Rosa Sami Tara Udo Vera Wim Xenia Yusuf", names, " ")
    for (p = 1; p <= 25; p++) {
        file = dir "/" p ".jsonl"
        for (d = 1; d <= 12; d++) {
            date = sprintf("2026-%02d-%02d", 3 + int((d - 1) / 4), 2 + ((d - 1) % 4) * 7)
            for (gm = 0; gm < 3; gm++) {
                printf("{\"t\":1,\"event\":\"game_start\",\"log_version\":2,\"player\":\"%s\",\"date\":\"%s\",\"time\":\"09:%02d:00\",\"topic\":0,\"title\":\"Opposites\"}\n", names[p], date, gm * 20) > file
                score = 0
                for (q = 1; q <= 8; q++) {
                    i = 1 + int(rand() * 12)
                    j = rand() < 0.5 ? i : 1 + int(rand() * 12)
                    miss = rand() < ((i == 3 || i == 7) && i == j ? 0.35 : i == j ? 0.03 : 0.02)
                    if (!miss) score += 10
                    printf("{\"t\":%d,\"event\":\"question\",\"left_entry\":%d,\"left_word\":\"left%d\",\"right_entry\":%d,\"right_word\":\"right%d\",\"together\":%s,\"correct\":%s,\"points\":%d,\"open_seconds\":12}\n", 10 + q * 20, i, i, j, j, i == j ? "true" : "false", miss ? "false" : "true", miss ? 0 : 10) > file
                }
                printf("{\"t\":200,\"event\":\"game_over\",\"score\":%d}\n", score) > file
            }
        }
        close(file)
    }
}'
report term
listed=$(grep -c '<tr><td>0 Opposites' "$WORK/term.html")
want=$(missed term)
[ "$want" -gt 40 ] || fail "the term's logs miss only $want pairs: not the printout this test is about"
[ "$listed" = "$want" ] || fail "the term's report lists $listed pairs, $want were answered wrong"
[ "$(grep -c '<tbody class="pupil">' "$WORK/term.html")" = 25 ] || fail "the term's report has no block for each of the 25 pupils"
# Every pupil's block holds its twelve days in order.
awk '/<tbody class="pupil">/ { if (n > 0) print n " " sorted; n = 0; sorted = 1; last = "" }
     /^<tr><td>2026-/ && n >= 0 { d = substr($0, 9, 10); if (d <= last) sorted = 0; last = d; n++ }
     /<\/table>/ { if (n > 0) print n " " sorted; n = -1 }' "$WORK/term.html" | sort | uniq -c >"$WORK/blocks"
[ "$(cat "$WORK/blocks" | tr -s ' ')" = " 25 12 1" ] || fail "the pupils' blocks are not twelve days in order: $(cat "$WORK/blocks")"
n=$(pages term)
[ "$n" -le 3 ] || fail "the term's report of 25 pupils prints on $n pages"

# How to play as a page to print, saved from the menu (its How to play, P)
# into a scratch home's own folder: one A4 page with the figures drawn.
mkdir -p "$WORK/game" "$WORK/home"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/game/"
printf '0.5 down down down down down enter\n1.0 "p"\n1.5\n' >"$WORK/howto.keys"
(cd "$WORK/game" && HOME=$WORK/home XDG_CONFIG_HOME='' "$GAME_DIR/utility" --headless --keys "$WORK/howto.keys" --until 2) \
    >"$WORK/howto.out" 2>&1 || fail "the menu failed: $(cat "$WORK/howto.out")"
if [ -f "$WORK/home/mazequiz-reports/howto.html" ]; then
    cp "$WORK/home/mazequiz-reports/howto.html" "$WORK/howto.html"
    [ "$(grep -o '<rect ' "$WORK/howto.html" | wc -l)" -gt 100 ] || fail "the page's figures are not drawn"
    grep -q '<div class="word">' "$WORK/howto.html" || fail "the page has no question of the topic"
    h=$(pages howto)
    [ "$h" = 1 ] || fail "How to play prints on $h pages"
else
    fail "the menu saved no howto.html: $(ls -R "$WORK/home" 2>&1)"
fi

finish "How to play prints on one page; five pupils print on one page with the 4 pairs missed; a term of 25 pupils on $n pages with its $want pairs missed"
