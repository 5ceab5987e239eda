#!/usr/bin/env bash
# Fails, naming the files, when a C++ source of the tree differs from what clang-format makes of
# it with the root .clang-format. Fix with: clang-format -i <files>
# CLANG_FORMAT names another binary (the formatting differs between its versions; CI uses the one
# scripts/setup.sh installs).
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-clang-format}
if ! command -v "$tool" >/dev/null; then
    echo "format: $tool not found (scripts/setup.sh installs it)" >&2
    exit 2
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files and new ones not ignored, as they stand in the working tree.
    mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
        '*.cpp' '*.h' '*.hpp' '*.cc' '*.inc')
else
    mapfile -d '' files < <(find . -path ./build -prune -o -type f \
        \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.inc' \) -print0)
fi

# A file deleted in the working tree but still in the index is not there to check.
present=()
for f in "${files[@]}"; do
    if [ -f "$f" ]; then present+=("$f"); fi
done
files=("${present[@]}")

# Dry runs in batches: clang-format names each file that differs in a line "FILE:L:C: error: code
# should be clang-formatted" (one per file with --ferror-limit=1) and exits non-zero.
status=0
report=$(printf '%s\0' "${files[@]}" |
    xargs -0 -r -n 64 -P "$(nproc)" "$tool" --style=file --dry-run --Werror --ferror-limit=1 2>&1) || status=$?
mapfile -t differing < <(printf '%s\n' "$report" |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
others=$(printf '%s\n' "$report" | grep 'error:' | grep -v 'code should be clang-formatted' || true)
if [ -n "$others" ] || { [ "$status" -ne 0 ] && [ "${#differing[@]}" -eq 0 ]; }; then
    # It failed for another reason (a file it cannot read, a broken .clang-format): say what.
    printf '%s\n' "${others:-$report}" >&2
    echo "format: $tool failed (exit $status)" >&2
    exit 2
fi

if [ "${#differing[@]}" -gt 0 ]; then
    echo "format: ${#differing[@]} file(s) differ from .clang-format ($("$tool" --version)):"
    printf '  %s\n' "${differing[@]}"
    echo "format: run clang-format -i on them"
    exit 1
fi
echo "format: ${#files[@]} files clean"
