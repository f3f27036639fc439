#!/bin/bash
# The programs take their language from the environment as the system sets
# it: LANGUAGE first, then LC_ALL, LC_MESSAGES and LANG; English without one
# or for the C locale, whatever LANGUAGE says (the menu's screens in each
# language are checked by the unit tests). The catalogues pass gettext's own
# checks, and the desktop entry and the software centre's entry carry their
# translations.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir languages
REPORT=$GAME_DIR/mazequiz-report

# report_says EXPECTED VARIABLE=VALUE...: the report tool's message for an
# unknown option, run with only these language variables set.
report_says() {
    local expected=$1; shift
    local said
    said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "$REPORT" --bogus 2>&1 | head -1)
    [ "$said" = "$expected" ] || fail "$* gave '$said', not '$expected'"
}
german="mazequiz-report: unbekannte Option '--bogus'"
english="mazequiz-report: unknown option '--bogus'"
french="mazequiz-report: option inconnue '--bogus'"
spanish="mazequiz-report: opción desconocida '--bogus'"
report_says "$german" LANG=de_DE.UTF-8
report_says "$german" LC_MESSAGES=de_AT.UTF-8 LANG=en_GB.UTF-8
report_says "$english" LC_ALL=en_US.UTF-8 LANG=de_DE.UTF-8
report_says "$french" LANGUAGE=fr:de LANG=en_GB.UTF-8
report_says "$german" LANGUAGE=it:de LANG=en_GB.UTF-8
report_says "$spanish" LANG=es_MX.UTF-8
report_says "$english" LANG=C.UTF-8
report_says "$english" LANG=it_IT.UTF-8
report_says "$english"
# The C locale is English whatever LANGUAGE lists, as in GNU programs.
report_says "$english" LC_ALL=C LANGUAGE=de LANG=de_DE.UTF-8
report_says "$english" LANG=POSIX LANGUAGE=fr:de
report_says "$english" LANGUAGE=de
report_says "$german" LANGUAGE=de LANG=fr_FR.UTF-8

# The content check's findings come in the language too; the file, item and
# place before them stay as they are.
mkdir "$WORK/game"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/game/"
rm -f "$WORK/game/his.txt"
said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$GAME_DIR/mazequiz-content" check "$WORK/game" 2>&1)
[ "$said" = 'his.txt: fehlt: das erste Spielende hält mit "File not found" an' ] || fail "German check said '$said'"
said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C "$GAME_DIR/mazequiz-content" check "$WORK/game" 2>&1)
[ "$said" = 'his.txt: missing: the first game over stops with "File not found"' ] || fail "English check said '$said'"
# So do the picture decoder's reasons.
echo "no picture" > "$WORK/broken.png"
said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$GAME_DIR/mazequiz-content" add-picture \
    "$WORK/broken.png" "$WORK/game" 0 0 2>&1)
[ "$said" = "mazequiz-content: $WORK/broken.png: kein PNG- oder JPEG-Bild" ] || fail "German add-picture said '$said'"
# And --help.
said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$BIN" --help | head -1)
[ "$said" = "Aufruf: mazequiz [Optionen]" ] || fail "German --help began '$said'"
said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C "$BIN" --help | head -1)
[ "$said" = "Usage: mazequiz [options]" ] || fail "English --help began '$said'"

# gettext's checks: the template's header, each catalogue's header, plural
# forms and placeholders of printf's kind where a text is flagged with one.
SRC_DIR=$(cd "$2" && pwd)
BUILD_DIR=$(cd "$GAME_DIR/.." && pwd)
if command -v msgfmt > /dev/null; then
    out=$(msgfmt --check -o /dev/null "$SRC_DIR/po/mazequiz.pot" 2>&1) || fail "msgfmt --check on the template: $out"
    for po in "$SRC_DIR"/po/*.po; do
        code=$(basename "$po" .po)
        out=$(msgfmt -c --check-format -o /dev/null "$po" 2>&1) || fail "msgfmt -c --check-format $code.po: $out"
        grep -q '^"Plural-Forms: nplurals=' "$po" || fail "$code.po has no Plural-Forms"
        grep -qx "$code" "$SRC_DIR/po/LINGUAS" || fail "po/LINGUAS does not list $code"
        # The desktop entry and the software centre's entry in that language.
        grep -q "^GenericName\[$code\]=." "$BUILD_DIR/packaging/mazequiz.desktop" ||
            fail "the desktop entry has no GenericName[$code]"
        for key in Name Comment Keywords; do
            grep -q "^$key\[$code\]=." "$BUILD_DIR/packaging/mazequiz.desktop" || fail "the desktop entry has no $key[$code]"
        done
        grep -q "<summary xml:lang=\"$code\">" "$BUILD_DIR/packaging/org.mazequiz.mazequiz.metainfo.xml" ||
            fail "the software centre's entry has no summary in $code"
    done
    [ "$(wc -l < "$SRC_DIR/po/LINGUAS")" = "$(ls "$SRC_DIR"/po/*.po | wc -l)" ] || fail "po/LINGUAS lists a language without its catalogue"
else
    fail "msgfmt (gettext) is not installed"
fi

finish "languages: each program speaks the environment's language"
