#!/usr/bin/env bash
# Builds everything and runs every test: the debug build (with the web version in a
# headless browser), the sanitizer build, then a short run of each fuzz target (clang).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/install-web-deps.sh
jobs=$(nproc)
for preset in debug asan fuzz; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
