#!/bin/bash
# The layers hold: every #include "..." of src/, tools/ and tests/support/
# stays in its own folder or names one the layer table of HACKING.md lets its
# folder include, and the table itself only lets a folder include folders of
# lower layers, but for the arrows up it names apart (and explains there).
# A folder the table does not name fails too, so a new one is placed first.
# Reads the sources alone (no build); a failure names the file and the include.
# Arguments: the built game directory (unused), the source directory.
set -u
SRC=$(cd "${2:-$(dirname "$0")/../..}" && pwd)
cd "$SRC" || exit 1

# The table: | layer | `folder` | `below`... | `up`... | in "The layers".
table=$(awk '/^## /{inside = ($0 ~ /^## The layers/)} inside && /^\| *[0-9]+ *\| *`/' HACKING.md)
[ -n "$table" ] || { echo "FAIL: no layer table in HACKING.md's section \"The layers\""; exit 1; }

awk -v table="$table" '
function cell_paths(cell, out,    n, parts, i, k) {
    n = split(cell, parts, "`")
    k = 0
    for (i = 2; i <= n; i += 2) out[++k] = parts[i]
    return k
}
BEGIN {
    rows = split(table, line, "\n")
    for (r = 1; r <= rows; r++) {
        split(line[r], cell, "|")
        gsub(/ /, "", cell[2])
        cell_paths(cell[3], name)
        folder = name[1]
        layer[folder] = cell[2] + 0
        nb = cell_paths(cell[4], below)
        for (i = 1; i <= nb; i++) { may[folder, below[i]] = 1; lists[folder, below[i]] = "below" }
        nu = cell_paths(cell[5], up)
        for (i = 1; i <= nu; i++) { may[folder, up[i]] = 1; lists[folder, up[i]] = "up" }
        delete name; delete below; delete up
    }
    for (key in lists) {
        split(key, pair, SUBSEP)
        if (!(pair[2] in layer)) {
            printf "FAIL: HACKING.md: %s may include %s, which the table has no row for\n", pair[1], pair[2]
            bad++
        } else if (lists[key] == "below" && layer[pair[2]] >= layer[pair[1]]) {
            printf "FAIL: HACKING.md: %s (layer %d) lists %s (layer %d) as below it\n", pair[1], layer[pair[1]], pair[2], layer[pair[2]]
            bad++
        } else if (lists[key] == "up" && layer[pair[2]] < layer[pair[1]]) {
            printf "FAIL: HACKING.md: %s lists %s as up, but it is below\n", pair[1], pair[2]
            bad++
        }
    }
}
# Input: "file<TAB>folder<TAB>include<TAB>folder of the included file" (or "-": none found).
{
    split($0, f, "\t")
    if (!(f[2] in layer)) {
        if (!(f[2] in unplaced)) printf "FAIL: %s: folder %s has no row in HACKING.md'"'"'s layer table\n", f[1], f[2]
        unplaced[f[2]] = 1
        bad++
        next
    }
    if (f[4] == "-" || f[4] == f[2] || may[f[2], f[4]]) next
    printf "FAIL: %s includes \"%s\": %s may not include %s (HACKING.md, The layers)\n", f[1], f[3], f[2], f[4]
    bad++
}
END {
    if (bad) exit 1
    print "layers: every include keeps to HACKING.md'"'"'s table"
}
' < <(
    find src tools tests/support \( -name '*.cpp' -o -name '*.h' \) | sort | while read -r file; do
        folder=${file%/*}
        # A quoted include is looked for beside the file, then in src/, tools/ and tests/.
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r inc; do
            target=-
            for root in "$folder" src tools tests; do
                if [ -e "$root/$inc" ]; then
                    target=$root/$inc
                    target=${target%/*}
                    break
                fi
            done
            printf '%s\t%s\t%s\t%s\n' "$file" "$folder" "$inc" "$target"
        done
    done
)
