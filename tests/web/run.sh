#!/usr/bin/env bash
# The browser test of the web version (ctest: web_browser): builds the page with
# scripts/web.sh into BUILD_DIR and plays it in headless Chromium (browser_test.mjs).
# Skipped (exit 77) where emscripten, Chromium or node is missing.
#
#   tests/web/run.sh DESKTOP_RUNNER BUILD_DIR
set -euo pipefail
desktop="$1"
build="$2"
src="$(cd "$(dirname "$0")/../.." && pwd)"
missing=()
command -v emcc >/dev/null || missing+=(emscripten)
chromium="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$chromium" ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the browser test needs ${missing[*]} (scripts/install-web-deps.sh installs them)"
  exit 77
fi
bash "$src/scripts/web.sh" --no-deps --build "$build"
exec node "$src/tests/web/browser_test.mjs" --site "$build/site" --chromium "$chromium" \
  --desktop "$desktop" --resources "$src/resources" --out "$build/shots"
