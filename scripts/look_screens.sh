#!/usr/bin/env bash
# Regenerates docs/screens/look/<LABEL>/{city,field,stage,formation,battle,hero_info}_{zh,en,th}.png:
# the main city's city and field pages, the stage page, the formation, the battle and a hero's
# detail on a fresh profile after the guide, in each language. LABEL is "after" by default; to
# draw the pictures of another build beside them, for example before a change:
#   ZARN=/path/to/other/zarn PACKAGE=/path/to/other/assets scripts/look_screens.sh before
set -euo pipefail
source "$(dirname "$0")/screens_lib.sh"
screens_init look_screens
label="${1:-after}"
package="$(realpath "${PACKAGE:-$root/assets}")"
out="$root/docs/screens/look/$label"
mkdir -p "$out"
screens_play "$out" "$root/docs/screens/look.zscript" --package "$package"
ls "$out"
