#!/usr/bin/env bash
# Regenerates docs/screens/look/<LABEL>/{city,field,stage,formation}_{zh,en,th}.png: the main
# city's city and field pages, the stage page and the formation on a fresh profile after the
# guide, in each language. LABEL is "after" by default; to draw the pictures of another build
# beside them, for example before a change:
#   ZARN=/path/to/other/zarn PACKAGE=/path/to/other/assets scripts/look_screens.sh before
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
label="${1:-after}"
zarn="${ZARN:-}"
if [[ -z "$zarn" ]]; then
    for preset in gcc release debug; do
        if [[ -x "$root/build/$preset/app/zarn/zarn" ]]; then
            zarn="$root/build/$preset/app/zarn/zarn"
            break
        fi
    done
fi
if [[ -z "$zarn" || ! -x "$zarn" ]]; then
    echo "look_screens: build the game first (cmake --preset gcc && cmake --build --preset gcc --target zarn)" >&2
    exit 2
fi
zarn="$(realpath "$zarn")"
package="$(realpath "${PACKAGE:-$root/assets}")"
out="$root/docs/screens/look/$label"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
(cd "$out" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --package "$package" --save "$work/profile.sqlite" \
    --script "$root/docs/screens/look.zscript" >/dev/null 2>&1)
ls "$out"
