#!/usr/bin/env bash
# Regenerates docs/screens/formation_{zh,en,th}.png: the formation screen with two heroes placed,
# in each language, on a fresh profile (docs/screens/formation.zscript). Uses the game built by a
# preset (ZARN=path/to/zarn to pick another build; default build/gcc, then build/release).
set -euo pipefail
source "$(dirname "$0")/screens_lib.sh"
screens_init formation_screens
screens_play "$root/docs/screens" "$root/docs/screens/formation.zscript"
ls -l "$root"/docs/screens/formation_*.png
