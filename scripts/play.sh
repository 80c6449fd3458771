#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game
# (see: scripts/play.sh --help). The build is quiet; its log is shown only when it fails
# (and kept in build/play-build.log).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
mkdir -p build
log=build/play-build.log
if ! cmake --preset play >"$log" 2>&1; then
  cat "$log" >&2
  echo "play.sh: configuring the build failed (the log above is in $log)" >&2
  exit 1
fi
# Say something only when there is something to build: the first build takes minutes.
if ninja -C build/play -n fitness-trail 2>/dev/null | grep -q '^\['; then
  echo "Building the game (the first time takes a few minutes)..." >&2
fi
if ! cmake --build --preset play -j "$(nproc)" --target fitness-trail >>"$log" 2>&1; then
  cat "$log" >&2
  echo "play.sh: the build failed (the log above is in $log)" >&2
  exit 1
fi
exec build/play/desktop/fitness-trail "$@"
