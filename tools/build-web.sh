#!/bin/bash
# Builds the browser version into one folder that any static web server can
# serve: build-web/site/ (index.html, page.css, the page's scripts, mazequiz.js,
# mazequiz.wasm), and the same page in one file that opens from a folder or a
# USB stick: build-web/mazequiz.html. Usage: tools/build-web.sh [OUT_DIR]   (default build-web)
# The default content is built from content/ by the native content tool first:
# MQ_NATIVE_BUILD=DIR reuses a native build folder (default OUT_DIR/native).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:-build-web}
NATIVE=${MQ_NATIVE_BUILD:-$OUT/native}
JOBS=$(nproc 2>/dev/null || echo 2)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}   # Debian's emscripten finds its modules here

if [ ! -f "$NATIVE/CMakeCache.txt" ]; then
    cmake -S . -B "$NATIVE" -DCMAKE_BUILD_TYPE=Release -DMQ_DESKTOP=OFF
fi
cmake --build "$NATIVE" --target mazequiz-content -j"$JOBS"
rm -rf "$OUT/content"
"$NATIVE/game/mazequiz-content" build content "$OUT/content"

emcmake cmake -S web -B "$OUT/wasm" -DCMAKE_BUILD_TYPE=Release \
    -DMQ_CONTENT_DIR="$(realpath "$OUT/content")" -DMQ_SITE_DIR="$(realpath -m "$OUT/site")" \
    -DMQ_ONE_FILE="$(realpath -m "$OUT/mazequiz.html")"
cmake --build "$OUT/wasm" -j"$JOBS"
# Pre-compressed copies beside the files, for servers that send them as they
# are (nginx's gzip_static, Apache with a rewrite to the .gz file); a plain
# server sends the files themselves.
find "$OUT/site" -maxdepth 1 -type f ! -name '*.gz' -exec gzip -9 -k -f -n {} +
echo "site: $OUT/site"
echo "one file (opens from a folder): $OUT/mazequiz.html"
