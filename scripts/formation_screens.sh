#!/usr/bin/env bash
# Regenerates docs/screens/formation_{zh,en,th}.png: the formation screen with two heroes placed,
# in each language, on a fresh profile (docs/screens/formation.zscript). Uses the game built by a
# preset (ZARN=path/to/zarn to pick another build; default build/gcc, then build/release).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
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
    echo "formation_screens: build the game first (cmake --preset gcc && cmake --build --preset gcc --target zarn)" >&2
    exit 2
fi
zarn="$(realpath "$zarn")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
(cd "$root/docs/screens" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" \
    --script "$root/docs/screens/formation.zscript")
ls -l "$root"/docs/screens/formation_*.png
