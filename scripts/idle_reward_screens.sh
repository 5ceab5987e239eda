#!/usr/bin/env bash
# Regenerates docs/screens/idle_reward_{zh,en,th}.png and reward_slots_{zh,en,th}.png: the idle-reward
# popup ten minutes after a first run's last claim, and the reward popup's slots after claiming,
# in each language. Uses the game built by a preset (ZARN=path/to/zarn to pick another build;
# default build/gcc, then build/release).
set -euo pipefail
source "$(dirname "$0")/screens_lib.sh"
screens_init idle_reward_screens
screens_play "$root/docs/screens" "$root/docs/screens/idle_reward.zscript"
ls -l "$root"/docs/screens/idle_reward_*.png "$root"/docs/screens/reward_slots_*.png
