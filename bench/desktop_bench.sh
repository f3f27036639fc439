#!/bin/bash
# Desktop figures under a virtual X server at the default window, one per line:
#   processor time and wake-ups a second (the main thread's voluntary context
#   switches) while playing (goals: at most 60 wake-ups a second, processor
#   time within 1.5 times a bare loop of sleeps at the same rate) and in the
#   idle menu (at most 10 wake-ups a second, under 0.2% of one core),
#   the price of a bare compiled loop of sleeps on this machine (100 a second,
#   and the rates measured while playing and in the menu), so that figures from
#   another machine can be read, the same loop also sending as many small
#   messages a second to a sleeping reader as the game sent redraws to the X
#   server (what showing the pictures costs at the least), and the peer
#   (sopwith) playing when installed, with the ratios against the loops side by
#   side on the last line,
#   the pace: real wait lengths (each from the end of the wait before it, the
#   game's work between them included) against the asked multiples of the
#   unit (goal: median within 0.1%), with the machine's own accuracy of plain 2 ms sleeps
#   for comparison,
#   the delay from a key event to the game's type-ahead buffer (goal below 1 ms
#   at the 90th percentile).
# Usage: bench/desktop_bench.sh [GAME_DIR] [SECONDS]   (default build/game, 60)
set -u
HERE=$(cd "${BASH_SOURCE[0]%/*}" && pwd)
. "$HERE/../tests/scripts/lib/xvfb.sh"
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

# One sample of a running program: the monotonic time, the processor time of
# all its threads and of its main thread (nanoseconds), the main thread's
# and all threads' voluntary context switches (each one a sleep it woke from),
# and its resident memory (KB).
sample() {
    local cpu=0 main=0 vol=0 all=0 task ns switches
    for task in /proc/"$1"/task/*; do
        read -r ns _ < "$task/schedstat" 2> /dev/null || continue
        switches=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status" 2> /dev/null)
        cpu=$((cpu + ns)); all=$((all + ${switches:-0}))
        if [ "${task##*/}" = "$1" ]; then main=$ns; vol=${switches:-0}; fi
    done
    echo "$(date +%s.%N) $cpu $main $vol $all $(awk '/^VmRSS/ {print $2}' /proc/"$1"/status 2> /dev/null)"
}
# Prints "WHAT: processor time, wake-ups" between two samples (and the main
# thread's wake-ups a second as the last word, for the bare loop below).
report() {
    awk -v what="$1" -v goal="$4" '{ a[NR] = $0 } END {
        split(a[1], s); split(a[2], e); secs = e[1] - s[1]
        printf "%s: %.3f%% of one core (main thread %.3f%%), %.1f wake-ups a second (all threads %.1f), %.0f MB, over %.1f s (%s)\n",
            what, 100 * (e[2] - s[2]) / 1e9 / secs, 100 * (e[3] - s[3]) / 1e9 / secs,
            (e[4] - s[4]) / secs, (e[5] - s[5]) / secs, e[6] / 1024, secs, goal }' <<< "$2
$3"
}
s0=$(sample "$GPID")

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
s1=$(sample "$GPID")
kill -TERM "$GPID"; wait "$GPID" 2> /dev/null; GPID=""
grep -q '"event":"game_over"' play.log && echo "note: the game ended before the time was up; the figure includes the game-over screen"

PLAYING=$(report "playing" "$s0" "$s1" "goals: at most 60 wake-ups a second, within 1.5 times the bare loop at that rate")
echo "$PLAYING"

# The menu, waiting for a key.
MENU_SECONDS=$(( SECONDS_TO_PLAY < 20 ? SECONDS_TO_PLAY : 20 ))
"$GAME_DIR/utility" > /dev/null 2> menu-err.txt &
GPID=$!
for _ in $(seq 100); do xdotool search --pid "$GPID" > /dev/null 2>&1 && break; sleep 0.05; done
sleep 1
s0=$(sample "$GPID")
sleep "$MENU_SECONDS"
s1=$(sample "$GPID")
kill -TERM "$GPID"; wait "$GPID" 2> /dev/null; GPID=""
MENU=$(report "idle menu" "$s0" "$s1" "goals: at most 10 wake-ups a second, under 0.2% of one core")
echo "$MENU"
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
    print("pace: %d waits of 1 unit or more, mean error %+.3f%%, median %+.3f%%, largest %+.3f%%, %d beyond 1%%, %d beyond 2%% (goal: median within 0.1%%)"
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
# The price of waking: a compiled loop that only sleeps (bench/sleep_floor.c),
# 100 times a second, at the rate measured while playing and at the idle
# menu's, 10 s each, its processor time counted as the game's.
FLOOR=$WORK/sleep_floor
${CC:-cc} -O2 -o "$FLOOR" "$HERE/sleep_floor.c" || { echo "cannot build the bare loop"; exit 1; }
rate_of() { awk '{for (i = 1; i < NF; ++i) if ($(i + 1) == "wake-ups") { r = $i + 0; print (r < 1 ? 1 : r); exit }}' <<< "$1"; }
percent_of() { awk '{for (i = 1; i <= NF; ++i) if ($i ~ /%$/) { print $i + 0; exit }}' <<< "$1"; }
floor_at() {  # RATE [MESSAGES A SECOND]
    "$FLOOR" "$1" 11 ${2:+"$2"} &
    GPID=$!
    sleep 0.5
    s0=$(sample "$GPID"); sleep 10; s1=$(sample "$GPID")
    wait "$GPID"; GPID=""
    report "machine: a bare loop of $1 sleeps a second${2:+ sending $2 messages a second}" "$s0" "$s1" "the floor under the figures above"
}
floor_at 100
PLAY_FLOOR=$(floor_at "$(rate_of "$PLAYING")"); echo "$PLAY_FLOOR"
MENU_FLOOR=$(floor_at "$(rate_of "$MENU")"); echo "$MENU_FLOOR"
# The redraws sent while playing (the timing log's, from the first to the last).
REDRAWS=$(awk '$1 == "redraw" { if (!n++) first = $2; last = $2 } END { if (n > 1) printf "%.1f", (n - 1) / ((last - first) / 1e9) }' timing.log)
SENDING_FLOOR=""
if [ -n "$REDRAWS" ]; then
    SENDING_FLOOR=$(floor_at "$(rate_of "$PLAYING")" "$REDRAWS"); echo "$SENDING_FLOOR"
fi

# The peer, when installed: another game of this kind under the same X server,
# a game started at once (-n: novice, -q: no sound), played with the same kind
# of keys for as long, for a yardstick beside the ratios.
PEER=""
PEER_BIN=$(command -v sopwith || ls /usr/games/sopwith 2> /dev/null)
if [ -n "$PEER_BIN" ]; then
    HOME=$WORK "$PEER_BIN" -n -q > /dev/null 2>&1 &
    GPID=$!
    sleep 3
    s0=$(sample "$GPID")
    end=$(( $(date +%s) + SECONDS_TO_PLAY ))
    while [ "$(date +%s)" -lt "$end" ] && kill -0 "$GPID" 2> /dev/null; do
        xdotool key --clearmodifiers $(shuf -n1 -e comma slash period x) 2> /dev/null
        sleep 0.$(( RANDOM % 35 + 25 ))
    done
    s1=$(sample "$GPID")
    kill -KILL "$GPID" 2> /dev/null; wait "$GPID" 2> /dev/null; GPID=""  # it does not end on SIGTERM
    PEER=$(report "peer $(basename "$PEER_BIN"), playing" "$s0" "$s1" "a yardstick")
    echo "$PEER"
fi

# The ratios side by side (goals: playing at most 1.5 times its floor, the idle menu 1.2).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f", a / b; else printf "?" }'; }
line="ratios against the bare loop at the same rate: playing $(ratio "$(percent_of "$PLAYING")" "$(percent_of "$PLAY_FLOOR")") (goal: at most 1.5)"
[ -n "$SENDING_FLOOR" ] && line+=" or $(ratio "$(percent_of "$PLAYING")" "$(percent_of "$SENDING_FLOOR")") against the loop sending as many messages as redraws"
line+=", idle menu $(ratio "$(percent_of "$MENU")" "$(percent_of "$MENU_FLOOR")") (goal: at most 1.2)"
[ -n "$PEER" ] && line+=", the peer playing $(ratio "$(percent_of "$PEER")" "$(percent_of "$PLAY_FLOOR")") (the peer against this game: $(ratio "$(percent_of "$PEER")" "$(percent_of "$PLAYING")"))"
echo "$line"
