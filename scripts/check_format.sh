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

# One line per file that differs; a file clang-format cannot read counts as differing.
check_one() {
    [ -f "$2" ] || return 0 # deleted in the working tree, still in the index
    "$1" --style=file "$2" 2>/dev/null | cmp -s - "$2" || printf '%s\n' "$2"
}
export -f check_one
mapfile -t differing < <(printf '%s\0' "${files[@]}" |
    xargs -0 -r -n 16 -P "$(nproc)" bash -c 'for f in "${@:2}"; do check_one "$1" "$f"; done' _ "$tool" |
    sort)

if [ "${#differing[@]}" -gt 0 ]; then
    echo "format: ${#differing[@]} file(s) differ from .clang-format ($("$tool" --version)):"
    printf '  %s\n' "${differing[@]}"
    echo "format: run clang-format -i on them"
    exit 1
fi
echo "format: ${#files[@]} files clean"
