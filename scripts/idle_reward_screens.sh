#!/usr/bin/env bash
# Regenerates docs/screens/idle_reward_{zh,en,th}.png and reward_slots_{zh,en,th}.png: the idle-reward
# popup ten minutes after a first run's last claim, and the reward popup's slots after claiming,
# in each language. Uses the game built by a preset (ZARN=path/to/zarn to pick another build;
# default build/gcc, then build/release).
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
    echo "idle_reward_screens: build the game first (cmake --preset gcc && cmake --build --preset gcc --target zarn)" >&2
    exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
(cd "$root/docs/screens" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" \
    --script "$root/docs/screens/idle_reward.zscript" >/dev/null 2>&1)
ls -l "$root"/docs/screens/idle_reward_*.png "$root"/docs/screens/reward_slots_*.png
