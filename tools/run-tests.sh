#!/bin/bash
# Builds the project and runs every test: the normal build with all tests,
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# a short run of every fuzzer, a short soak, and the browser version built and
# tested in chromium. Used by CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc 2>/dev/null || echo 2)
# The tests that add accounts or install packages run here too (the label
# "system"; without this they skip).
export MQ_SYSTEM_TESTS=1

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMQ_TESTS=ON
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure -j"$JOBS"

echo "== sanitizer build and test"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMQ_TESTS=ON -DMQ_SANITIZE=ON -DMQ_DESKTOP=OFF
cmake --build build-asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$JOBS" -E 'desktop'

echo "== fuzzers (short run)"
bash tools/run-fuzzers.sh "${MQ_FUZZ_SECONDS:-30}"

echo "== soak (short run, sanitizers)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1 \
    build-asan/mazequiz-soak --content build-asan/game --seconds "${MQ_SOAK_SECONDS:-60}"
echo "== browser: build the site and test it in chromium"
MQ_NATIVE_BUILD=build bash tools/build-web.sh
bash tests/web/run.sh build-web/site build/game
echo "== all tests passed"
