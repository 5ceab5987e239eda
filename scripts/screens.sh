#!/usr/bin/env bash
# Draws the documentation's screenshots off-screen and writes them to docs/screens/:
#   skill-editor.png   the skill-event editor with a hero loaded, its timeline and event rows
# Usage: scripts/screens.sh [PRESET]   (the build preset to use, gcc by default)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-gcc}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j3 --target zarn-skill-editor
mkdir -p docs/screens
SDL_VIDEODRIVER=dummy "build/$preset/app/zarn-skill-editor/zarn-skill-editor" --headless \
    --script tests/data/editor/screen.zscript --screenshot docs/screens/skill-editor.png
echo "wrote docs/screens/skill-editor.png"
