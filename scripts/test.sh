#!/usr/bin/env bash
# Every test, the way CI runs them:
#   0. the C++ sources as .clang-format has them (scripts/check_format.sh), before anything builds;
#   1. clang with the address and undefined-behaviour sanitizers, assertions on: the whole suite;
#   2. g++, optimised with assertions on: the whole suite again (a second compiler catches what
#      one lets pass), each gtest executable run twice in one process and shuffled (a test that
#      depends on the state an earlier one left, or that cannot run twice, fails);
#   3. the whole tree built under the thread sanitizer (so the README's tsan command keeps working:
#      g++ warns differently there), and the code that runs threads (the task scheduler, the asset
#      package) run under it;
#   4. a short run of every fuzz target (clang's libFuzzer, built in step 1): ZARN_FUZZ_SECONDS
#      each, by default 60 or what is left of a 28-minute run (ZARN_CI_MINUTES) on a small machine.
# ZARN_SKIP_GCC=1, ZARN_SKIP_TSAN=1 and ZARN_SKIP_FUZZ=1 leave a step out for a quicker local run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The format first: it takes seconds, the builds take minutes.
./scripts/check_format.sh
jobs=$(nproc)
run_started=$(date +%s)
started=$run_started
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

# Runs every test executable of a build twice in one process, in shuffled order, so that a test
# that leaves process-wide state behind (for the next test, or for itself) fails. Each executable
# is split into $jobs shards (gtest's own sharding), so that the big suites do not run on one core.
gtest_twice() {
    local build=$1 failed=0 exe shard
    local logs="$build/twice"
    rm -rf "$logs" && mkdir -p "$logs" "$build/test-home"
    for exe in "$build"/tests/test_*; do
        [ -f "$exe" ] && [ -x "$exe" ] || continue
        for ((shard = 0; shard < jobs; shard++)); do
            echo "$exe $shard"
        done
    done | xargs -P "$jobs" -L 1 sh -c 'log="$0.$1.log"; log="'"$logs"'/${log##*/}";
        if XDG_DATA_HOME="'"$build"'/test-home" GTEST_TOTAL_SHARDS='"$jobs"' GTEST_SHARD_INDEX="$1" \
            timeout 1500 "$0" --gtest_repeat=2 --gtest_shuffle --gtest_brief=1 >"$log" 2>&1; then
            echo "passed twice, shuffled: ${0##*/} shard $1"
        else
            echo "FAILED twice, shuffled: ${0##*/} shard $1 (see $log)"; tail -n 40 "$log"; exit 1
        fi' || failed=1
    return "$failed"
}

if [ "${ZARN_SKIP_GCC:-0}" != 1 ]; then
    cmake --preset gcc >/dev/null
    cmake --build --preset gcc -j "$jobs"
    # The gtest cases each in a process of their own are what the sanitizer step runs; here the
    # gtest executables run whole, twice and shuffled, and ctest runs everything else.
    ctest --preset gcc -j "$jobs" -LE '^gtest$'
    gtest_twice "$PWD/build/gcc"
    lap "g++ build and suite (gtest suites twice, shuffled)"
fi

if [ "${ZARN_SKIP_TSAN:-0}" != 1 ]; then
    cmake --preset tsan >/dev/null
    cmake --build --preset tsan -j "$jobs"
    ctest --preset tsan -j "$jobs" -L 'threads|assets'
    lap "thread sanitizer build and threaded suites"
fi

if [ "${ZARN_SKIP_FUZZ:-0}" != 1 ]; then
    # A minute per target, or less when the steps above left less of the whole run's budget
    # (ZARN_CI_MINUTES, 28) on a small machine; never under 10 s.
    if [ -z "${ZARN_FUZZ_SECONDS:-}" ]; then
        targets=$(grep -c -E '^[a-z]' fuzz/targets.txt)
        left=$((${ZARN_CI_MINUTES:-28} * 60 - ($(date +%s) - run_started) - 30))
        rounds=$(((targets + jobs - 1) / jobs))
        ZARN_FUZZ_SECONDS=$((left / rounds))
        if [ "$ZARN_FUZZ_SECONDS" -gt 60 ]; then ZARN_FUZZ_SECONDS=60; fi
        if [ "$ZARN_FUZZ_SECONDS" -lt 10 ]; then ZARN_FUZZ_SECONDS=10; fi
    fi
    echo "fuzz: $ZARN_FUZZ_SECONDS s for each target"
    ZARN_FUZZ_SECONDS=$ZARN_FUZZ_SECONDS ./scripts/fuzz.sh
    lap "fuzz smoke runs ($ZARN_FUZZ_SECONDS s each)"
fi

printf '%s\n' "${timings[@]}"
