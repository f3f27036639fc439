#!/bin/bash
# One pace for the desktop and the replays, under a virtual X server:
#   the chase with no keys (the first level until the last life is caught),
#   from the level's start to each capture, on the desktop against the
#   headless runner (goal: within 0.5 %),
#   the golden walk (tests/golden/walk_first_level.keys) played on the desktop
#   with its keys sent at their times (counted from the level's start): the
#   same game as the replay when its events and answers are the same, and
#   its times against the replay's.
# Usage: bench/pace_bench.sh [GAME_DIR] [RUNS]   (default build/game, 3)
set -u
HERE=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
. "$HERE/../tests/scripts/lib/xvfb.sh"
GAME_DIR=$(cd "${1:-build/game}" && pwd)
RUNS=${2:-3}
BIN=$GAME_DIR/mazequiz
KEYS=$HERE/../tests/golden/walk_first_level.keys
command -v Xvfb > /dev/null || { echo "SKIP: Xvfb missing"; exit 0; }
[ -x "$BIN" ] && [ -f "$GAME_DIR/mz.dat" ] || { echo "no built game in $GAME_DIR"; exit 1; }

WORK=$(mktemp -d /tmp/mq-pace-XXXXXX)
XPID=""; GPID=""
trap '[ -n "$GPID" ] && kill "$GPID" 2> /dev/null; [ -n "$XPID" ] && kill "$XPID" 2> /dev/null; rm -rf "$WORK"' EXIT
fresh() { rm -rf "$WORK/game" && mkdir "$WORK/game" && cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/game/"; }
start_xvfb 1280x1024x24 /dev/null
export SDL_AUDIODRIVER=dummy

# The desktop game with the key file's keys sent through XTest, each at its
# time after the level's start as the replay has it; ends once the log shows
# `until` (an event name) or after `limit` seconds.
desktop_run() {  # LOG KEYFILE|- UNTIL LIMIT
    fresh
    (cd "$WORK/game" && exec "$BIN" --log "$1" > /dev/null 2>&1) &
    GPID=$!
    python3 - "$1" "$2" "$3" "$4" "$HEADLESS_START" <<'PY'
import ctypes, json, os, sys, time
log, keyfile, until, limit, replay_start = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5])
names = {"left": b"Left", "right": b"Right", "up": b"Up", "down": b"Down", "enter": b"Return", "space": b"space", "esc": b"Escape"}
keys = []
if keyfile != "-":
    for line in open(keyfile):
        line = line.split("#")[0].split()
        if len(line) >= 2 and line[1] in names: keys.append((float(line[0]), names[line[1]]))
x11 = ctypes.CDLL("libX11.so.6"); xt = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
xt.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
d = x11.XOpenDisplay(None)
end = time.monotonic() + limit
start = None
def events():
    try: return [json.loads(l) for l in open(log)]
    except (OSError, ValueError): return []
while start is None and time.monotonic() < end:
    for e in events():
        if e["event"] == "level_start": start = time.monotonic() - 0.0005  # seen within a poll of 1 ms
    time.sleep(0.001)
for t, k in keys:
    at = start + t - replay_start
    while time.monotonic() < at: time.sleep(min(0.0005, max(0, at - time.monotonic())))
    kc = x11.XKeysymToKeycode(d, x11.XStringToKeysym(k))
    xt.XTestFakeKeyEvent(d, kc, 1, 0); x11.XFlush(d)
    time.sleep(0.02)
    xt.XTestFakeKeyEvent(d, kc, 0, 0); x11.XFlush(d)
while time.monotonic() < end and not any(e["event"] == until for e in events()): time.sleep(0.05)
PY
    kill "$GPID" 2> /dev/null; wait "$GPID" 2> /dev/null; GPID=""
}
# "event@seconds after the level's start" for each event of a log, from the first level_start on.
timeline() {
    python3 -c '
import json, sys
ev = [json.loads(l) for l in open(sys.argv[1])]
s = next(e["t"] for e in ev if e["event"] == "level_start")
print(" ".join("%s%s@%.3f" % (e["event"], ":" + str(e.get("prize", e.get("level", ""))) if e["event"] in ("question", "level_start", "level_end") else "", e["t"] - s) for e in ev if e["t"] >= s))' "$1"
}

# The replays.
fresh
(cd "$WORK/game" && "$BIN" --headless --until 60 --log "$WORK/chase-headless.log" > /dev/null 2>&1)
fresh
(cd "$WORK/game" && "$BIN" --headless --keys "$KEYS" --until 28 --log "$WORK/walk-headless.log" > /dev/null 2>&1)
HEADLESS_START=$(python3 -c 'import json,sys; print(next(json.loads(l)["t"] for l in open(sys.argv[1]) if "level_start" in l))' "$WORK/walk-headless.log")
CHASE_H=$(timeline "$WORK/chase-headless.log")
WALK_H=$(timeline "$WORK/walk-headless.log")
echo "headless chase: $CHASE_H"
echo "headless walk:  $WALK_H"

same=0
for run in $(seq "$RUNS"); do
    desktop_run "$WORK/chase-$run.log" - game_over 45
    CHASE_D=$(timeline "$WORK/chase-$run.log")
    python3 -c '
import sys
h = dict(w.rsplit("@", 1) for w in sys.argv[1].split() if w.startswith("capture") or w.startswith("game_over"))
d = sys.argv[2].split()
caps_h = [float(w.rsplit("@", 1)[1]) for w in sys.argv[1].split() if w.startswith("capture")]
caps_d = [float(w.rsplit("@", 1)[1]) for w in d if w.startswith("capture")]
if len(caps_h) != len(caps_d) or not caps_h: print("chase run %s: not the same captures: %s" % (sys.argv[3], sys.argv[2])); sys.exit()
print("chase run %s: last capture %.3f s after the level start on the desktop, %.3f s headless: desktop %+.2f %% (each capture: %s)"
      % (sys.argv[3], caps_d[-1], caps_h[-1], 100 * (caps_d[-1] - caps_h[-1]) / caps_h[-1],
         ", ".join("%+.2f %%" % (100 * (a - b) / b) for a, b in zip(caps_d, caps_h))))' "$CHASE_H" "$CHASE_D" "$run"
    desktop_run "$WORK/walk-$run.log" "$KEYS" never 26
    WALK_D=$(timeline "$WORK/walk-$run.log")
    python3 -c '
import sys
h, d = sys.argv[1].split(), sys.argv[2].split()
names = lambda ws: [w.rsplit("@", 1)[0] for w in ws]
times = lambda ws: [float(w.rsplit("@", 1)[1]) for w in ws]
if names(d[:len(h)]) == names(h):
    worst = max((abs(a - b) / b for a, b in zip(times(d), times(h)) if b > 0), default=0)
    print("walk run %s: the same game as the replay (%s); its times at most %.2f %% from the replay'"'"'s" % (sys.argv[3], " ".join(names(h)), 100 * worst))
else:
    print("walk run %s: a different game: %s" % (sys.argv[3], sys.argv[2]))' "$WALK_H" "$WALK_D" "$run" | tee -a "$WORK/walks.txt"
done
echo "golden walk on the desktop: $(grep -c 'the same game' "$WORK/walks.txt") of $RUNS runs the same game as the replay"
