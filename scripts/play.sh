#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game
# (see: scripts/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)" --target fitness-trail
exec build/play/desktop/fitness-trail "$@"
