#!/usr/bin/env bash
# Builds the sanitizer configuration (address + undefined behaviour) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# Code that runs threads also runs under the thread sanitizer: the scheduler's concurrency tests
# (label "threads") and the asset package, whose loads and downloads use worker threads.
# ZARN_SKIP_TSAN=1 skips this part.
if [ "${ZARN_SKIP_TSAN:-0}" != 1 ]; then
    cmake --preset tsan >/dev/null
    cmake --build --preset tsan -j "$jobs" --target test_threads test_engine
    ctest --preset tsan -j "$jobs" -L threads
    ctest --preset tsan -j "$jobs" -R '^Asset'
fi
ctest --preset asan -j "$jobs"
