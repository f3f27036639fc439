#!/bin/bash
# The browser tests: tests/web/run.sh SITE_DIR GAME_DIR
#   SITE_DIR  the built site (tools/build-web.sh; default build-web/site)
#   GAME_DIR  a native build's game folder with the headless mazequiz (default build/game)
# Installs the pinned npm packages (package-lock.json; no browser download:
# the tests drive the chromium and the firefox-esr on PATH) and runs every test file.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="$(realpath "${1:-build-web/site}")"
game="$(realpath "${2:-build/game}")"
command -v chromium >/dev/null || { echo "chromium is not installed (apt-get install chromium)" >&2; exit 1; }
command -v firefox-esr >/dev/null || { echo "firefox-esr is not installed (apt-get install firefox-esr)" >&2; exit 1; }
command -v curl >/dev/null && command -v openssl >/dev/null || { echo "curl and openssl are needed (apt-get install curl openssl)" >&2; exit 1; }
command -v lighttpd >/dev/null || [ -x /usr/sbin/lighttpd ] || { echo "lighttpd is not installed (apt-get install lighttpd lighttpd-mod-webdav)" >&2; exit 1; }
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    (cd "$here" && npm ci --ignore-scripts --no-audit --no-fund)
fi
status=0
node "$here/browser_test.mjs" "$site" "$game" || status=1
node "$here/files_test.mjs" "$site" || status=1
node "$here/pin_test.mjs" "$site" || status=1
node "$here/places_test.mjs" "$site" || status=1
node "$here/upload_test.mjs" "$site" || status=1
node "$here/school_test.mjs" "$site" || status=1
node "$here/language_test.mjs" "$site" || status=1
node "$here/topics_test.mjs" "$site" || status=1
exit $status
