#!/bin/bash
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UBSan) and runs
# each for SECONDS (default 30). Seeds come from fuzz/corpus/<name>/; inputs
# found during the run go to build-fuzz/corpus/<name>/, crashes to
# build-fuzz/crashes/. Exit status 1 when any fuzzer found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-30}
JOBS=$(nproc 2>/dev/null || echo 2)

if ! command -v clang++ >/dev/null; then
    echo "run-fuzzers: clang++ not found, fuzzers skipped"
    exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMQ_FUZZ=ON -DMQ_DESKTOP=OFF >/dev/null
cmake --build build-fuzz -j"$JOBS" --target $(cd fuzz && ls *.cpp | sed 's/\.cpp$//' | tr '\n' ' ')

status=0
mkdir -p build-fuzz/crashes
for src in fuzz/*.cpp; do
    name=$(basename "$src" .cpp)
    mkdir -p "build-fuzz/corpus/$name" "fuzz/corpus/$name"
    echo "== $name: ${SECONDS_EACH}s"
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 \
        "build-fuzz/$name" -max_total_time="$SECONDS_EACH" -max_len=8192 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crashes/$name-" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
        2>"build-fuzz/$name.log"; then
        echo "!! $name found a problem:"; tail -40 "build-fuzz/$name.log"; status=1
    fi
    grep -E 'stat::number_of_executed_units' "build-fuzz/$name.log" || true
done
exit $status
