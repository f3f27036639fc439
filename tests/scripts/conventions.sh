#!/bin/bash
# Every program behaves like its neighbours on a Debian system: --help and
# --version on standard output with status 0; options as GNU programs take
# them (--opt=value, "--", options before or after the operands); every
# message starts with the program's name, a usage error ends with
# "Try 'PROGRAM --help'." and status 2; a write error on standard output is
# an error (status 1). One table of cases per program: the game, the menu,
# the launcher, the content tool, the report tool, the class folder tool.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
SRC=$(cd "$2" && pwd)
BUILD=$(dirname "$GAME_DIR")
make_work_dir conventions
export HOME=$WORK/home
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME" "$WORK/game" "$WORK/logs"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/game/"
"$BIN" --headless --dir "$WORK/game" --until 3 --screenshot "$WORK/pic.png" > /dev/null 2>&1 || fail "no screenshot to import"
cat > "$WORK/logs/a.jsonl" << 'EOF'
{"t":1,"event":"game_start","log_version":2,"player":"Anna","date":"2026-03-04","time":"09:00:00","topic":0,"title":"Animals"}
{"t":9,"event":"game_over","score":0}
EOF
cp "$WORK/logs/a.jsonl" "$WORK/--odd.jsonl"
export GAME=$GAME_DIR LAUNCHER=$BUILD/bin/mazequiz CONTENT=$GAME_DIR/mazequiz-content \
    REPORT=$GAME_DIR/mazequiz-report CLASS=$GAME_DIR/mazequiz-class SOURCES=$SRC/content

# One case: a name, the command (run by bash in the work folder), the status,
# a pattern standard output must match ("-": none), a pattern the first line
# of standard error must match ("-": it stays empty). Beyond the pattern,
# every line on standard error starts with the program's name, and a usage
# error's last line is the hint.
cases() {  # PROGRAM: the name its messages carry
    local program=$1 c name cmd status out_pattern err_pattern rc
    while IFS= read -r c; do
        [ -n "$c" ] || continue
        IFS='|' read -r name cmd status out_pattern err_pattern <<< "$c"
        (cd "$WORK" && bash -c "$cmd" > "$WORK/out" 2> "$WORK/err")
        rc=$?
        local what="$program: $name ($cmd)"
        [ $rc -eq "$status" ] || fail "$what: status $rc, not $status; $(head -c 300 "$WORK/err")"
        if [ "$out_pattern" != - ]; then
            grep -qE -- "$out_pattern" "$WORK/out" || fail "$what: standard output '$(head -c 200 "$WORK/out")' lacks /$out_pattern/"
        fi
        if [ "$err_pattern" = - ]; then
            [ ! -s "$WORK/err" ] || fail "$what: standard error says '$(head -c 300 "$WORK/err")'"
            continue
        fi
        head -n 1 "$WORK/err" | grep -qE -- "$err_pattern" || fail "$what: standard error '$(head -c 300 "$WORK/err")' lacks /$err_pattern/"
        if [ "$status" -eq 2 ]; then
            [ "$(tail -n 1 "$WORK/err")" = "Try '$program --help'." ] || fail "$what: the last line is not the hint: '$(tail -n 1 "$WORK/err")'"
            [ "$(wc -l < "$WORK/err")" -eq 2 ] || fail "$what: not the message and the hint: '$(cat "$WORK/err")'"
        else
            grep -qvE -- "^$program: " "$WORK/err" && fail "$what: a line without the program's name: '$(grep -vE -- "^$program: " "$WORK/err" | head -n 1)'"
        fi
    done
}

cases mazequiz << 'EOF'
--help to a full disk|"$GAME/mazequiz" --help > /dev/full|1|-|^mazequiz: write error
--version to a full disk|"$GAME/mazequiz" --version > /dev/full|1|-|^mazequiz: write error
--version names the licence|"$GAME/mazequiz" --version|0|^License GPLv3\+: GNU GPL version 3 or later|-
-- ends the options|"$GAME/mazequiz" --headless --dir=game --until=0 --|0|-|-
an operand|"$GAME/mazequiz" --headless game|2|-|^mazequiz: extra operand 'game'$
an option after --|"$GAME/mazequiz" --headless -- --dir=game|2|-|^mazequiz: extra operand '--dir=game'$
EOF

cases utility << 'EOF'
--help to a full disk|"$GAME/utility" --help > /dev/full|1|-|^utility: write error
--version to a full disk|"$GAME/utility" --version > /dev/full|1|-|^utility: write error
--version names the licence|"$GAME/utility" --version|0|^License GPLv3\+|-
an operand|"$GAME/utility" --headless game|2|-|^utility: extra operand 'game'$
EOF

cases mazequiz << 'EOF'
a bad option, under the launcher's name|"$LAUNCHER" --bogus|2|-|^mazequiz: unknown option '--bogus'$
a missing value, under the launcher's name|"$LAUNCHER" --headless --until|2|-|^mazequiz: --until needs seconds$
--help after another option|"$LAUNCHER" --headless --help|0|^Usage: mazequiz \[--class DIR\]|-
--help to a full disk|"$LAUNCHER" --help > /dev/full|1|-|^mazequiz: write error
--version to a full disk|"$LAUNCHER" --version > /dev/full|1|-|^mazequiz: write error
--version names the licence|"$LAUNCHER" --version|0|^License GPLv3\+|-
-- ends the options|"$LAUNCHER" --headless --until=0 --|0|-|-
--class without a folder|"$LAUNCHER" --class=|2|-|^mazequiz: --class needs a folder$
EOF

cases mazequiz-content << 'EOF'
--help on standard output|"$CONTENT" --help|0|^Usage: mazequiz-content build|-
--version|"$CONTENT" --version|0|^mazequiz-content [0-9]+\.[0-9]+\.[0-9]+$|-
--help to a full disk|"$CONTENT" --help > /dev/full|1|-|^mazequiz-content: write error
a check to a full disk|"$CONTENT" check game > /dev/full|1|-|^mazequiz-content: write error
--number=3|"$CONTENT" import pic.png out.txt --number=3 --max=40x30|0|^wrote out.txt: |-
an option before the operands|"$CONTENT" build --reset "$SOURCES" built|0|^built |-
-- before the operands|"$CONTENT" check -- game|0|all rules hold|-
no command|"$CONTENT"|2|-|^mazequiz-content: a command is missing$
an unknown command|"$CONTENT" frobnicate game|2|-|^mazequiz-content: unknown command 'frobnicate'$
an unknown option|"$CONTENT" check game --bogus|2|-|^mazequiz-content: unknown option '--bogus'$
an option of another command|"$CONTENT" check --scale=2 game|2|-|^mazequiz-content: --scale is not an option of check$
a missing operand|"$CONTENT" check|2|-|^mazequiz-content: check takes GAME_DIR$
a bad value|"$CONTENT" render game views --scale=9|2|-|^mazequiz-content: --scale takes a whole number from 1 to 8$
a picture that is not there|"$CONTENT" import none.png out2.txt|1|-|^mazequiz-content: none.png: 
EOF

cases mazequiz-report << 'EOF'
--version|"$REPORT" --version|0|^mazequiz-report [0-9]+\.[0-9]+\.[0-9]+$|-
an unknown option|"$REPORT" --bogus|2|-|^mazequiz-report: unknown option '--bogus'$
a missing value|"$REPORT" logs --html|2|-|^mazequiz-report: --html needs a value$
--help to a full disk|"$REPORT" --help > /dev/full|1|-|^mazequiz-report: write error
a report to a full disk|"$REPORT" --html=r.html --csv=r.csv logs > /dev/full|1|-|^mazequiz-report: write error
-- before a log named like an option|"$REPORT" --html=r.html --csv=r.csv -- --odd.jsonl|0|^wrote r.html and r.csv: 1 game|-
EOF

cases mazequiz-class << 'EOF'
--help after the command|"$CLASS" check --help|0|^Usage: mazequiz-class make|-
an unknown option|"$CLASS" --bogus|2|-|^mazequiz-class: unknown option '--bogus'$
no command|"$CLASS"|2|-|^mazequiz-class: a command is missing
an option before the command|"$CLASS" --group=x --teacher=y make|2|-|^mazequiz-class: make takes DIR$
an option of another command|"$CLASS" check game --group=x|2|-|^mazequiz-class: --group is not an option of check$
-- before the folder|"$CLASS" check -- game|0|^game: safe|-
EOF

finish "conventions: the game, the menu, the launcher, the content tool, the report tool and the class folder tool"
