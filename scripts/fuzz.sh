#!/usr/bin/env bash
# Builds the libFuzzer targets (the asan preset: clang, address + undefined-behaviour sanitizers) and runs each
# for a while, starting from its seed corpus (fuzz/targets.txt). A crash, a leak or a sanitizer
# report fails the run; the input that caused it is kept in build/asan/findings/<target>/.
#
#   ./scripts/fuzz.sh                 every target, 60 s each (ZARN_FUZZ_SECONDS changes it)
#   ./scripts/fuzz.sh tables 600      one target for ten minutes
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
seconds=${ZARN_FUZZ_SECONDS:-60}
only=""
if [ $# -ge 1 ]; then only=$1; fi
if [ $# -ge 2 ]; then seconds=$2; fi

build=build/asan
targets=()
while read -r name globs; do
    case "$name" in ''|'#'*) continue ;; esac
    if [ -n "$only" ] && [ "$name" != "$only" ]; then continue; fi
    targets+=("$name")
    corpus=$build/corpus/$name
    # The corpus grows from run to run; the seeds are put back in case they were removed.
    mkdir -p "$corpus" "$build/findings/$name"
    for g in $globs fuzz/seeds/"$name"/*; do
        for f in $g; do if [ -f "$f" ]; then cp -n "$f" "$corpus/"; fi; done
    done
done < fuzz/targets.txt
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no target ${only:+named $only }in fuzz/targets.txt" >&2
    exit 2
fi
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# Targets run side by side, one per core.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
pids=()
for name in "${targets[@]}"; do
    (
        "$build/fuzz/fuzz_$name" "$build/corpus/$name" -max_total_time="$seconds" -timeout=10 \
            -rss_limit_mb=2048 -artifact_prefix="$build/findings/$name/" -print_final_stats=1 \
            >"$build/fuzz_$name.log" 2>&1
    ) &
    pids+=($!)
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do sleep 1; done
done
for i in "${!targets[@]}"; do
    name=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz_$name: $(grep -m1 -E 'stat::number_of_executed_units' "$build/fuzz_$name.log" | awk '{print $2}') runs, no finding"
    else
        echo "fuzz_$name: FAILED (log: $build/fuzz_$name.log, inputs: $build/findings/$name/)"
        tail -n 40 "$build/fuzz_$name.log"
        status=1
    fi
done
exit $status
