#!/bin/bash
# The page's zip code (web/zip.js) under node: tests/web/zip_test.mjs.
# Arguments: the built game directory, the source directory.
set -u
SRC=$(cd "$2" && pwd)
if ! command -v node > /dev/null; then
    echo "SKIP: node is not installed (apt-get install nodejs): the zip code was not tried"; exit 0
fi
node "$SRC/tests/web/zip_test.mjs" "$SRC/web/zip.js"
