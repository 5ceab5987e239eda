#!/usr/bin/env bash
# Regenerates docs/screens/summon_{idle,result}_{zh,en,th}.png: the summon screen idle and with a
# ten-draw's result in each language, on a seeded first-run profile whose guide is done. Uses the
# game built by a preset (ZARN=path/to/zarn to pick another build; default build/gcc, then
# build/release).
set -euo pipefail
source "$(dirname "$0")/screens_lib.sh"
screens_init summon_screens
# A first run through the guide makes the profile (the guide done, the first-run grant in the bag).
screens_play "$work" "$root/tests/data/zarn/stage_page.zscript"
screens_play "$root/docs/screens" "$root/docs/screens/summon.zscript"
ls -l "$root"/docs/screens/summon_*.png
