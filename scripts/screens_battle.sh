#!/bin/sh
# Writes the pictures of the battle screens into docs/screens/ (the battle screen with the claw
# machine in Chinese, English and Thai, with the notice of an unpaid press, the win and the lose
# screen), drawn off-screen by the game's renderer from the debug build.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${PRESET:-gcc}
cmake --build --preset "$preset" --target test_ui
mkdir -p "$root/docs/screens"
SDL_VIDEODRIVER=dummy ZARN_SCREENS_DIR="$root/docs/screens" "$root/build/$preset/tests/test_ui" \
    --gtest_also_run_disabled_tests --gtest_filter='BattleScreenShots.*'
