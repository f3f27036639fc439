#!/bin/bash
# The browser's processor time beside the desktop's, in the same minutes:
# bench/desktop_bench.sh, then bench/web_bench.mjs on the built site.
# Usage: bench/web_bench.sh [SITE_DIR] [GAME_DIR] [SECONDS]
#   (default build-web/site, build/game, 60)
set -u
here="$(cd "$(dirname "$0")" && pwd)"
SITE=${1:-build-web/site}
GAME=${2:-build/game}
SECS=${3:-60}
[ -d "$here/../tests/web/node_modules/puppeteer-core" ] || (cd "$here/../tests/web" && npm ci --ignore-scripts --no-audit --no-fund)
echo "== desktop"
bash "$here/desktop_bench.sh" "$GAME" "$SECS" | grep -E '^(playing|idle menu):'
echo "== browser"
node "$here/web_bench.mjs" "$SITE" "$SECS"
