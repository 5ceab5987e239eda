#!/usr/bin/env bash
# Builds the release configuration and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zarn
exec ./build/release/app/zarn/zarn "$@"
