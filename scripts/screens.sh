#!/usr/bin/env bash
# Regenerates the pictures of the screens in docs/screens/: each docs/screens/*.zscript runs on a
# fresh profile in the headless game (fixed step, seed 1) from that folder, so the screenshots it
# takes land beside it. ZARN=path/to/zarn picks the executable (default: the release build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
zarn="${ZARN:-$root/build/release/app/zarn/zarn}"
if [[ ! -x "$zarn" ]]; then
    echo "screens.sh: no game at $zarn (build it, or set ZARN)" >&2
    exit 2
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cd "$root/docs/screens"
status=0
for script in *.zscript; do
    echo "screens.sh: $script"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$zarn" --headless --fixed-dt 0.016 --seed 1 \
        --package "$root/assets" --save "$tmp/${script%.zscript}.sqlite" --script "$script" || status=1
done
exit $status
