#!/usr/bin/env bash
# Regenerates the screens of the hero and bag pages in docs/screens/ (hero_page_*, hero_info_*,
# bag_*, item_popup_zh, ensure_tip_zh, reward_zh, debris_popup_zh): a first run through the
# hero-page journey, five supply boxes and 60 blue debris, then docs/screens/collection.zscript.
# Uses the game built by a preset (ZARN=path/to/zarn to pick another build; default build/gcc,
# then build/release).
set -euo pipefail
source "$(dirname "$0")/screens_lib.sh"
screens_init collection_screens
# A first run through the hero page's journey makes the profile; then the bag gets its boxes.
screens_play "$work" "$root/tests/data/zarn/hero_page.zscript"
python3 "$root/tests/data/zarn/prepare_bag.py" "$work/profile.sqlite"
screens_play "$root/docs/screens" "$root/docs/screens/collection.zscript"
ls -l "$root"/docs/screens/{hero,bag,item,ensure,reward,debris}*.png
