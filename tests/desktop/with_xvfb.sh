#!/bin/bash
# Runs a program under its own virtual X server (1280 x 1024, no window
# manager); exit 77 (skipped) when Xvfb is missing.
set -u
command -v Xvfb > /dev/null || { echo "SKIP: Xvfb missing"; exit 77; }
for n in $(seq 141 199); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { DISP=:$n; break; }
done
Xvfb "$DISP" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
XPID=$!
trap 'kill $XPID 2> /dev/null' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.1; done
DISPLAY=$DISP SDL_AUDIODRIVER=dummy "$@"
