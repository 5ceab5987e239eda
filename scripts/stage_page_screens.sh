#!/usr/bin/env bash
# Regenerates docs/screens/stage_page_{zh,en,th}.png: the stage page in chapter 6 (stage 6-4
# current, three stages cleared) in each language. Uses the game built by a preset
# (ZARN=path/to/zarn to pick another build; default build/gcc, then build/release).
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
    echo "stage_page_screens: build the game first (cmake --preset gcc && cmake --build --preset gcc --target zarn)" >&2
    exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A first run through the guide makes the profile; then it is moved to stage 1054 (chapter 6, stage 4).
(cd "$work" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" \
    --script "$root/tests/data/zarn/stage_page.zscript" >/dev/null 2>&1)
python3 - "$work/profile.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO save_values(key, type, value) VALUES ('StageId', 'int', '1054')")
db.commit()
PY
(cd "$root/docs/screens" && "$zarn" --headless --fixed-dt 0.016 --seed 1 --save "$work/profile.sqlite" \
    --script "$root/docs/screens/stage_page.zscript" >/dev/null 2>&1)
ls -l "$root"/docs/screens/stage_page_*.png
