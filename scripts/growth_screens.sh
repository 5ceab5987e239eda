#!/usr/bin/env bash
# Regenerates docs/screens/growth_{star_up,materials,evolution}_{zh,en,th}.png and
# docs/screens/equip_{info,select}_{zh,en,th}.png: the growth popup of a star-up (with its material
# panel open) and of an evolution, and the equipment popups, in each language, on a first-run
# profile readied by tests/data/zarn/prepare_growth.py (with its package copy, whose star-up at
# level 10 costs three materials). Uses the game built by a preset (ZARN=path/to/zarn to pick
# another build; default build/gcc, then build/release).
set -euo pipefail
source "$(dirname "$0")/screens_lib.sh"
screens_init growth_screens
# A first run through the guide makes the profile; then the heroes, materials and weapons.
screens_play "$work" "$root/tests/data/zarn/guide.zscript"
python3 "$root/tests/data/zarn/prepare_growth.py" "$work/profile.sqlite" "$work/package" "$root/assets"
screens_play "$root/docs/screens" "$root/docs/screens/growth.zscript" --package "$work/package"
ls -l "$root"/docs/screens/{growth,equip}_*.png
