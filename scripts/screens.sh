#!/usr/bin/env bash
# Regenerates every screenshot in docs/screens/ off-screen, with the build of one preset:
#   skill-editor.png      the skill-event editor with a hero loaded, its timeline and event rows
#   stage_page_*          the stage page;  formation_*  the formation;  battle_*  the battle screens
#   idle_reward_*, reward_slots_*, slots_*, summon_*, hero_*, bag_*, growth_*, equip_*, ...  the other screens
#   look/after/           the main city's pages, the stage page, the formation, the battle and a
#                         hero's detail in three languages (look/before/: the same before a change)
# Each screen also has its own script (scripts/*_screens.sh) for a quicker redraw of one.
# Usage: scripts/screens.sh [PRESET]   (the build preset to use, gcc by default; JOBS=N builds with
# N jobs instead of one a core)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-gcc}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}" --target zarn zarn-skill-editor test_ui
mkdir -p docs/screens
SDL_VIDEODRIVER=dummy "build/$preset/app/zarn-skill-editor/zarn-skill-editor" --headless \
    --script tests/data/editor/screen.zscript --screenshot docs/screens/skill-editor.png
echo "wrote docs/screens/skill-editor.png"
export ZARN="build/$preset/app/zarn/zarn" TEST_UI="build/$preset/tests/test_ui" PRESET="$preset"
for s in stage_page formation idle_reward summon collection growth look; do
    "scripts/${s}_screens.sh" >/dev/null
    echo "drew the ${s//_/ } screens"
done
scripts/slot_screens.sh >/dev/null
scripts/screens_battle.sh >/dev/null
echo "drew the slot and battle screens"
