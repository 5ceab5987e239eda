#!/usr/bin/env bash
# Regenerates the screens of the hero and bag pages in docs/screens/ (hero_page_*, hero_info_*,
# bag_*, item_popup_zh, ensure_tip_zh, reward_zh, debris_popup_zh): a first run through the
# hero-page journey, five supply boxes and 60 blue debris, then docs/screens/collection.zscript.
# Uses the game built by a preset (ZARN=path/to/zarn to pick another build; default build/gcc,
# then build/release).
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
    echo "collection_screens: build the game first (cmake --preset gcc && cmake --build --preset gcc --target zarn)" >&2
    exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A first run through the hero page's journey makes the profile; then the bag gets its boxes.
(cd "$work" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" \
    --script "$root/tests/data/zarn/hero_page.zscript" >/dev/null 2>&1)
python3 "$root/tests/data/zarn/prepare_bag.py" "$work/profile.sqlite"
(cd "$root/docs/screens" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" \
    --script "$root/docs/screens/collection.zscript")
ls -l "$root"/docs/screens/{hero,bag,item,ensure,reward,debris}*.png
