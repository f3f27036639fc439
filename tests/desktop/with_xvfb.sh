#!/bin/bash
# Runs a program under its own virtual X server (1280 x 1024, no window
# manager); exit 77 (skipped) when Xvfb is missing.
set -u
command -v Xvfb > /dev/null || { echo "SKIP: Xvfb missing"; exit 77; }
. "${BASH_SOURCE[0]%/*}/../scripts/lib/xvfb.sh"
start_xvfb 1280x1024x24 /dev/null
trap stop_xvfb EXIT
SDL_AUDIODRIVER=dummy "$@"
