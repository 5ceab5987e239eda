#!/usr/bin/env bash
# Regenerates docs/screens/slots_{zh,en,th}.png: every slot template filled and drawn in each
# language, by the slot screens test of the build in build/gcc (TEST_UI=path/to/test_ui for
# another build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
test_ui="$(realpath "${TEST_UI:-$root/build/gcc/tests/test_ui}")"
if [[ ! -x "$test_ui" ]]; then
    echo "slot_screens: build the tests first (cmake --preset gcc && cmake --build --preset gcc --target test_ui)" >&2
    exit 2
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ZARN_SCREENS_DIR="$root/docs/screens" "$test_ui" --gtest_filter='SlotScreensTest.*' >/dev/null
ls -l "$root"/docs/screens/slots_*.png
