#!/bin/bash
# One version everywhere: the file VERSION against the newest entry of
# debian/changelog, every program's --version (the name, the version, the
# licence), the software centre's newest release (and its date, the
# changelog's) and every manual page's title line.
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
SRC=$(cd "$2" && pwd)
BUILD=$(dirname "$GAME_DIR")

version=$(head -n 1 "$SRC/VERSION")
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "VERSION holds '$version', not a version"

# The changelog's newest entry: "mazequiz (VERSION) ..." and its date.
changelog=$(sed -n '1s/^mazequiz (\([^)]*\)).*/\1/p' "$SRC/debian/changelog")
[ "$changelog" = "$version" ] || fail "debian/changelog names $changelog, VERSION $version"
changelog_date=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' "$SRC/debian/changelog")
changelog_day=$(date -u -d "$changelog_date" +%Y-%m-%d 2> /dev/null) || fail "debian/changelog's date '$changelog_date'"

# NAME COMMAND...: the first line is "NAME VERSION", the second the licence.
check_version() {
    local name=$1; shift
    local out rc
    out=$("$@" --version 2>&1)
    rc=$?
    [ $rc -eq 0 ] || fail "$name --version: status $rc"
    [ "$(head -n 1 <<< "$out")" = "$name $version" ] || fail "$name --version says '$(head -n 1 <<< "$out")', VERSION $version"
    grep -q '^License GPLv3+: GNU GPL version 3 or later' <<< "$out" || fail "$name --version names no licence: $out"
}
check_version mazequiz "$BIN"
check_version utility "$GAME_DIR/utility"
check_version mazequiz-content "$GAME_DIR/mazequiz-content"
check_version mazequiz-report "$GAME_DIR/mazequiz-report"
check_version mazequiz-class "$GAME_DIR/mazequiz-class"
check_version mazequiz "$BUILD/bin/mazequiz"

METAINFO=$BUILD/packaging/org.mazequiz.mazequiz.metainfo.xml
newest=$(grep -o '<release version="[^"]*" date="[^"]*"' "$METAINFO" | head -n 1)
[ "$newest" = "<release version=\"$version\" date=\"${changelog_day:-?}\"" ] ||
    fail "the software centre's newest release is '$newest'; VERSION $version, debian/changelog's date ${changelog_day:-?}"

pages=("$BUILD"/man/*.[0-9])
sources=("$SRC"/packaging/man/*.[0-9])
[ ${#pages[@]} -eq ${#sources[@]} ] || fail "${#pages[@]} manual pages in $BUILD/man, not ${#sources[@]}"
for page in "${pages[@]}"; do
    head -n 1 "$page" | grep -qF "\"mazequiz $version\"" || fail "$(basename "$page"): $(head -n 1 "$page")"
done

finish "version $version: VERSION, debian/changelog, 6 programs, the software centre's entry, the manual pages"
