#!/bin/bash
# The manual pages against the programs: every option a program's --help
# lists is in its page and the page lists no other (the launcher's page
# against the launcher's --help, which adds its own option to the menu's),
# the content tool's commands too, the play log's page against the log's
# format, and each page renders without a warning.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
SRC=$(cd "$2" && pwd)
BUILD=$(dirname "$GAME_DIR")
MAN=$BUILD/man  # as configured, the version filled in
make_work_dir manual-pages

# The options named in a page's source ("\-\-name", roff's escaped hyphens).
page_options() { grep -oE '\\-\\-[a-z]([a-z]|\\-)*' "$1" | sed 's/\\-/-/g' | sort -u; }
# The options named in a program's help (standard output and error: the
# content tool prints its usage on standard error).
help_options() { "$@" --help 2>&1 | grep -oE -- '--[a-z][a-z-]*' | sort -u; }

compare() {  # PAGE WHAT COMMAND...
    local page=$1 what=$2; shift 2
    page_options "$page" > "$WORK/page"
    help_options "$@" > "$WORK/help"
    [ -s "$WORK/help" ] || { fail "$what --help lists no options"; return; }
    local missing extra
    missing=$(comm -13 "$WORK/page" "$WORK/help" | tr '\n' ' ')
    extra=$(comm -23 "$WORK/page" "$WORK/help" | tr '\n' ' ')
    [ -z "$missing" ] || fail "$(basename "$page") lacks what $what --help lists: $missing"
    [ -z "$extra" ] || fail "$(basename "$page") lists what $what --help does not: $extra"
}

compare "$MAN/mazequiz.6" "the launcher" "$BUILD/bin/mazequiz"
compare "$MAN/mazequiz-menu.6" "utility" "$GAME_DIR/utility"
compare "$MAN/mazequiz-content.1" "mazequiz-content" "$GAME_DIR/mazequiz-content"
compare "$MAN/mazequiz-class.8" "mazequiz-class" "$GAME_DIR/mazequiz-class"
if [ -x "$GAME_DIR/mazequiz-report" ]; then
    compare "$MAN/mazequiz-report.1" "mazequiz-report" "$GAME_DIR/mazequiz-report"
fi

# The content tool's commands: its usage lines against the page's synopsis.
"$GAME_DIR/mazequiz-content" --help 2>&1 | grep -oE 'mazequiz-content [a-z][a-z-]*' | sort -u > "$WORK/help"
grep -oE '^\.B mazequiz\\-content [a-z]([a-z]|\\-)*' "$MAN/mazequiz-content.1" | sed 's/^\.B //; s/\\-/-/g' | sort -u > "$WORK/page"
[ -s "$WORK/help" ] || fail "mazequiz-content --help names no commands"
cmp -s "$WORK/help" "$WORK/page" || fail "mazequiz-content commands: usage $(tr '\n' ' ' < "$WORK/help")/ page $(tr '\n' ' ' < "$WORK/page")"

# The wording: every option line of a --help (the names, the value and the
# text, with its continuation lines) stands in the page's OPTIONS section as
# man renders it, blanks and the forms of hyphen and apostrophe aside.
normalized() { sed "s/\xe2\x80\x90/-/g; s/\xe2\x88\x92/-/g; s/\xe2\x80\x99/'/g" | tr -s ' \t\n' '   ' | sed 's/^ //; s/ $//'; }
help_entries() {
    "$@" --help 2> /dev/null | awk '
        /^  --/ { if (e != "") print e; e = $0; next }
        /^   +[^ ]/ && e != "" { e = e " " $0; next }
        { if (e != "") print e; e = "" }
        END { if (e != "") print e }' | while IFS= read -r entry; do normalized <<< "$entry"; echo; done
}
wording() {  # PAGE WHAT COMMAND...
    local page=$1 what=$2; shift 2
    local text entry n=0
    command -v man > /dev/null || return
    text=$(LC_ALL=C.UTF-8 MANWIDTH=3000 man -l "$page" 2> /dev/null | col -bx | sed -n '/^OPTIONS/,/^[A-Z]/p' | normalized)
    while IFS= read -r entry; do
        n=$((n + 1))
        [[ "$text" == *"$entry"* ]] || fail "$(basename "$page") does not say what $what --help says: '$entry'"
    done < <(help_entries "$@")
    [ $n -gt 0 ] || fail "$what --help has no option lines"
}
wording "$MAN/mazequiz.6" "the launcher" "$BUILD/bin/mazequiz"
wording "$MAN/mazequiz-menu.6" "utility" "$GAME_DIR/utility"
wording "$MAN/mazequiz-content.1" "mazequiz-content" "$GAME_DIR/mazequiz-content"
wording "$MAN/mazequiz-report.1" "mazequiz-report" "$GAME_DIR/mazequiz-report"
wording "$MAN/mazequiz-class.8" "mazequiz-class" "$GAME_DIR/mazequiz-class"

# Every page of the sources is built (and so installed).
for page in "$SRC"/packaging/man/*.[0-9]; do
    [ -f "$MAN/$(basename "$page")" ] || fail "$(basename "$page") is not among the pages CMakeLists.txt builds"
done

# The play log's page names every event and field the log's format has.
format=$SRC/src/game/log_format.h
names=$(sed -n '/^constexpr std::string_view \(eventName\|fieldName\)/,/^}/s/.*return "\([a-zA-Z_]*\)";.*/\1/p' "$format")
[ "$(wc -w <<< "$names")" -gt 20 ] || fail "no event and field names read from $format"
for n in $names; do
    grep -qE "^\.BR? $n( |$)" "$MAN/mazequiz-play-log.5" ||
        fail "mazequiz-play-log.5 does not describe '$n' of the log's format"
done

# Each page's section is the one its file name says, its version the
# programs' own, it has the sections its neighbours have (a file format's
# page has no options, environment or exit status), and it renders cleanly,
# its NAME line readable by whatis.
version=$("$GAME_DIR/utility" --version | sed -n '1s/^utility //p')
for page in "$MAN"/*.[0-9]; do
    name=$(basename "$page")
    section=${name##*.}
    head -n 1 "$page" | grep -qE "^\.TH [^ ]+ $section " || fail "$name: the .TH line does not name section $section"
    head -n 1 "$page" | grep -qF "\"mazequiz $version\"" || fail "$name: the .TH line does not name version $version"
    if [ "$section" = 5 ]; then
        sections=(NAME SYNOPSIS DESCRIPTION EXAMPLES FILES "SEE ALSO")
    else
        sections=(NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO")
    fi
    for sh in "${sections[@]}"; do
        grep -qxF ".SH $sh" "$page" || grep -qxF ".SH \"$sh\"" "$page" || fail "$name has no section $sh"
    done
    if command -v man > /dev/null; then
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
        [ -z "$out" ] || fail "$name: $out"
    fi
    if command -v lexgrog > /dev/null; then
        lexgrog "$page" 2> /dev/null | grep -qF ": \"${name%.*} - " || fail "$name: whatis cannot read its NAME line"
    fi
done
command -v man > /dev/null || echo "SKIP: man missing (man-db): the pages were not rendered"

finish "manual pages: the options of every --help and their wording, the play log's names, the version, the sections, clean pages"
