#!/usr/bin/env bash
# Builds everything and runs every test: the debug build (with the web version in a
# headless browser), the sanitizer build, a short run of each fuzz target (clang), the Java
# host test under the thread sanitizer, then the whole course played by the bot with the
# optimised build of the play command.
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
# The Java host test under the thread sanitizer (host threads posting while the JVM ends):
# only the game library and the test's own pieces are built for it.
echo "=== tsan: Java host ==="
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target fitnesstrail ft_jvm_hooks fitnesstrail_host \
  ft_host_without_bridge ft_jvm_test
ctest --preset tsan -R '^jvm_host_'
# The optimised build plays the whole course too (the other tests ran above): the play
# command's own build (already there after scripts/play.sh) is the runner the debug build's
# course bot drives, so no second optimised build of the game is made for it.
echo "=== optimised build: whole course ==="
cmake --preset play >/dev/null
cmake --build --preset play -j "$jobs" --target fitness-trail
FT_COURSE_RUNNER="$PWD/build/play/desktop/fitness-trail" \
  ctest --preset debug -R '^e2e_whole_course$' --output-on-failure
