#!/usr/bin/env bash
# Regenerates docs/screens/stage_page_{zh,en,th}.png: the stage page in chapter 6 (stage 6-4
# current, three stages cleared) in each language. Uses the game built by a preset
# (ZARN=path/to/zarn to pick another build; default build/gcc, then build/release).
set -euo pipefail
source "$(dirname "$0")/screens_lib.sh"
screens_init stage_page_screens
# A first run through the guide makes the profile; then it is moved to stage 1054 (chapter 6, stage 4).
screens_play "$work" "$root/tests/data/zarn/stage_page.zscript"
python3 - "$work/profile.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO save_values(key, type, value) VALUES ('StageId', 'int', '1054')")
db.commit()
PY
screens_play "$root/docs/screens" "$root/docs/screens/stage_page.zscript"
ls -l "$root"/docs/screens/stage_page_*.png
