#!/bin/bash
# Desktop figures under a virtual X server at the default window, one per line:
#   processor time while playing (goal below 2% of one core) and in the idle
#   menu (goal below 1%),
#   the pace: real wait lengths against the asked multiples of the unit (goal:
#   median within 0.5%, no wait beyond 2%), with the machine's own accuracy of
#   plain 2 ms sleeps for comparison,
#   the delay from a key event to the game's type-ahead buffer (goal below 1 ms
#   at the 90th percentile).
# Usage: bench/desktop_bench.sh [GAME_DIR] [SECONDS]   (default build/game, 60)
set -u
. "${BASH_SOURCE[0]%/*}/../tests/scripts/lib/xvfb.sh"
GAME_DIR=$(cd "${1:-build/game}" && pwd)
SECONDS_TO_PLAY=${2:-60}
BIN=$GAME_DIR/mazequiz
command -v Xvfb > /dev/null && command -v xdotool > /dev/null || { echo "SKIP: Xvfb or xdotool missing"; exit 0; }
[ -x "$BIN" ] && [ -f "$GAME_DIR/mz.dat" ] || { echo "no built game in $GAME_DIR"; exit 1; }

WORK=$(mktemp -d /tmp/mq-bench-XXXXXX)
XPID=""; GPID=""
cleanup_keep() { [ -n "$GPID" ] && kill "$GPID" 2> /dev/null; [ -n "$XPID" ] && kill "$XPID" 2> /dev/null; echo "kept $WORK"; }
cleanup() { [ -n "$GPID" ] && kill "$GPID" 2> /dev/null; [ -n "$XPID" ] && kill "$XPID" 2> /dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
[ -n "${KEEP:-}" ] && trap "cleanup_keep" EXIT
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$WORK/"
cd "$WORK"
# 18 lives, so that the run is play from start to end, not the game-over screen.
python3 -c 'import sys; b = bytearray(open("parms.dat", "rb").read()); b[13:15] = (18).to_bytes(2, "little"); open("parms.dat", "wb").write(b)'
start_xvfb 1280x1024x24 /dev/null
export SDL_AUDIODRIVER=dummy

MAZEQUIZ_TIMING_LOG=$WORK/timing.log "$BIN" --log play.log > /dev/null 2> err.txt &
GPID=$!
for _ in $(seq 200); do grep -q '"event":"level_start"' play.log 2> /dev/null && break; sleep 0.05; done
WIN=$(xdotool search --name '^mazequiz$' | head -1)
[ -n "$WIN" ] || { echo "no window: $(cat err.txt)"; exit 1; }
xdotool windowfocus --sync "$WIN" 2> /dev/null

ticks() { awk '{print $14 + $15}' "/proc/$GPID/stat"; }
HZ=$(getconf CLK_TCK)
t0=$(date +%s.%N); c0=$(ticks)

# Arrow keys through XTest, each stamped with the monotonic clock just before it is sent.
python3 - "$SECONDS_TO_PLAY" > sent.log <<'PY'
import ctypes, random, sys, time
x11 = ctypes.CDLL("libX11.so.6"); xt = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
xt.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
d = x11.XOpenDisplay(None)
codes = [x11.XKeysymToKeycode(d, x11.XStringToKeysym(k)) for k in (b"Up", b"Down", b"Left", b"Right")]
end = time.monotonic() + float(sys.argv[1]); random.seed(7)
while time.monotonic() < end:
    time.sleep(random.uniform(0.25, 0.6))
    kc = random.choice(codes)
    print(time.clock_gettime_ns(time.CLOCK_MONOTONIC), flush=True)
    xt.XTestFakeKeyEvent(d, kc, 1, 0); x11.XFlush(d)
    time.sleep(0.03)
    xt.XTestFakeKeyEvent(d, kc, 0, 0); x11.XFlush(d)
PY
t1=$(date +%s.%N); c1=$(ticks)
kill -TERM "$GPID"; wait "$GPID" 2> /dev/null; GPID=""
grep -q '"event":"game_over"' play.log && echo "note: the game ended before the time was up; the figure includes the game-over screen"

awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$HZ" 'BEGIN {
    printf "cpu while playing: %.2f%% of one core over %.1f s (goal < 2%%)\n", 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'

# The menu, waiting for a key.
MENU_SECONDS=$(( SECONDS_TO_PLAY < 20 ? SECONDS_TO_PLAY : 20 ))
"$GAME_DIR/utility" > /dev/null 2> menu-err.txt &
GPID=$!
for _ in $(seq 100); do xdotool search --name '^utility$' > /dev/null 2>&1 && break; sleep 0.05; done
sleep 1
t0=$(date +%s.%N); c0=$(ticks)
sleep "$MENU_SECONDS"
t1=$(date +%s.%N); c1=$(ticks)
kill -TERM "$GPID"; wait "$GPID" 2> /dev/null; GPID=""
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$HZ" 'BEGIN {
    printf "cpu in the idle menu: %.2f%% of one core over %.1f s (goal < 1%%)\n", 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'
python3 - timing.log sent.log <<'PY'
import sys
waits, taken = [], []
for line in open(sys.argv[1]):
    f = line.split()
    if f[0] == "wait": waits.append((int(f[1]), int(f[2])))
    elif f[0] == "key": taken.append(int(f[1]))
sent = [int(l) for l in open(sys.argv[2])]
# The pace: every wait of at least one unit (5 ms), its real length against the asked one.
errs = [(real - asked) / asked for asked, real in waits if asked >= 5_000_000]
if errs:
    errs.sort()
    print("pace: %d waits of 1 unit or more, mean error %+.3f%%, median %+.3f%%, largest %+.3f%%, %d beyond 1%%, %d beyond 2%% (goal: median within 0.5%%, none beyond 2%%)"
          % (len(errs), 100 * sum(errs) / len(errs), 100 * errs[len(errs) // 2], 100 * max(errs, key=abs),
             sum(1 for e in errs if abs(e) > 0.01), sum(1 for e in errs if abs(e) > 0.02)))
short = [real - asked for asked, real in waits if asked < 5_000_000]
if short:
    print("short waits (below 1 unit): %d, mean overshoot %.3f ms" % (len(short), sum(short) / len(short) / 1e6))
# Key delay: each key sent against the first key press the platform took at or after it.
delays, i = [], 0
for t in sent:
    while i < len(taken) and taken[i] < t: i += 1
    if i < len(taken): delays.append((taken[i] - t) / 1e6); i += 1
if delays:
    delays.sort()
    print("key delay: %d keys, median %.3f ms, mean %.3f ms, 90%% %.3f ms, largest %.3f ms (goal: 90%% < 1 ms)"
          % (len(delays), delays[len(delays) // 2], sum(delays) / len(delays), delays[int(len(delays) * 0.9)], delays[-1]))
else:
    print("key delay: no keys measured")
PY
# The machine itself: how late plain 2 ms sleeps wake, the floor under the pace figures.
python3 - <<'PY'
import time
late = []
for _ in range(1000):
    t = time.monotonic_ns(); time.sleep(0.002); late.append(time.monotonic_ns() - t - 2_000_000)
late.sort()
print("machine: 1000 plain 2 ms sleeps, median %.3f ms late, %d later than 0.1 ms (2%% of a 5 ms unit), largest %.3f ms"
      % (late[500] / 1e6, sum(1 for v in late if v > 100_000), late[-1] / 1e6))
PY
