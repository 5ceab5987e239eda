#!/usr/bin/env bash
# Builds the sanitizer configuration (address + undefined behaviour) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The scheduler's concurrency tests also run under the thread sanitizer.
if grep -q "LABELS threads" tests/CMakeLists.txt 2>/dev/null && [ "${ZARN_SKIP_TSAN:-0}" != 1 ]; then
    cmake --preset tsan >/dev/null
    cmake --build --preset tsan -j "$jobs" --target test_threads
    ctest --preset tsan -j "$jobs" -L threads
fi
ctest --preset asan -j "$jobs"
