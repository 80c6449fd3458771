#!/usr/bin/env bash
# The installed-app test of the web version (ctest: web_offline): builds the page with
# scripts/web.sh into BUILD_DIR (nothing to do when web_browser built it already) and runs
# offline_test.mjs in headless Chromium. Skipped (exit 77) where emscripten, Chromium or
# node is missing.
#
#   tests/web/run_offline.sh BUILD_DIR
set -euo pipefail
build="$1"
src="$(cd "$(dirname "$0")/../.." && pwd)"
missing=()
command -v emcc >/dev/null || missing+=(emscripten)
chromium="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$chromium" ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the offline test needs ${missing[*]} (scripts/install-web-deps.sh installs them)"
  exit 77
fi
bash "$src/scripts/web.sh" --no-deps --build "$build" >/dev/null
exec node "$src/tests/web/offline_test.mjs" --site "$build/site" --chromium "$chromium" \
  --src "$src" --out "$build/shots"
