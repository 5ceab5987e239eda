#!/usr/bin/env bash
# Regenerates docs/screens/summon_{idle,result}_{zh,en,th}.png: the summon screen idle and with a
# ten-draw's result in each language, on a seeded first-run profile whose guide is done. Uses the
# game built by a preset (ZARN=path/to/zarn to pick another build; default build/gcc, then
# build/release).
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
    echo "summon_screens: build the game first (cmake --preset gcc && cmake --build --preset gcc --target zarn)" >&2
    exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A first run through the guide makes the profile (the guide done, the first-run grant in the bag).
(cd "$work" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" \
    --script "$root/tests/data/zarn/stage_page.zscript" >/dev/null 2>&1)
(cd "$root/docs/screens" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" \
    --script "$root/docs/screens/summon.zscript" >"$work/log.txt" 2>&1) || {
    grep -E "zscript:" "$work/log.txt" >&2 || tail -5 "$work/log.txt" >&2
    exit 1
}
ls -l "$root"/docs/screens/summon_*.png
