#!/usr/bin/env bash
# Every test, the way CI runs them:
#   1. clang with the address and undefined-behaviour sanitizers, assertions on: the whole suite;
#   2. g++, optimised with assertions on: the whole suite again (a second compiler catches what
#      one lets pass);
#   3. the code that runs threads (the task scheduler, the asset package) under the thread
#      sanitizer;
#   4. a short run of every fuzz target (clang's libFuzzer, built in step 1), ZARN_FUZZ_SECONDS
#      each (60).
# ZARN_SKIP_GCC=1, ZARN_SKIP_TSAN=1 and ZARN_SKIP_FUZZ=1 leave a step out for a quicker local run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
started=$(date +%s)
timings=()
lap() {
    local now
    now=$(date +%s)
    timings+=("$1: $((now - started)) s")
    started=$now
}

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
lap "clang asan/ubsan build and suite"

if [ "${ZARN_SKIP_GCC:-0}" != 1 ]; then
    cmake --preset gcc >/dev/null
    cmake --build --preset gcc -j "$jobs"
    ctest --preset gcc -j "$jobs"
    lap "g++ build and suite"
fi

if [ "${ZARN_SKIP_TSAN:-0}" != 1 ]; then
    cmake --preset tsan >/dev/null
    cmake --build --preset tsan -j "$jobs" --target test_threads test_assets zarn-pack
    ctest --preset tsan -j "$jobs" -L 'threads|assets'
    lap "thread sanitizer"
fi

if [ "${ZARN_SKIP_FUZZ:-0}" != 1 ]; then
    ZARN_FUZZ_SECONDS=${ZARN_FUZZ_SECONDS:-60} ./scripts/fuzz.sh
    lap "fuzz smoke runs"
fi

printf '%s\n' "${timings[@]}"
