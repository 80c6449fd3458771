#!/usr/bin/env bash
# Heap allocations in the steady frames of every station's round, by scene: each round's
# end-to-end script (the boxing one from bench/) played by alloc_trace from the store its
# test starts from, in both headless modes (drawing every frame, and plain: drawing only for
# screenshots). Every allocation counts, picture loads too, unless SKIP names words of the
# stacks to leave out (SKIP=ImageDecoder::,TextureCache:: for the logic alone). A scene
# none of whose steady frames allocates is not listed. SIZE is the window (default 480x800).
#
#   bench/station_allocations.sh [BUILD_DIR]   (default build/trace, configured with
#   -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_BUILD_TESTS=OFF and alloc_trace built)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
trace=${1:-$root/build/trace}/bench/alloc_trace
skip=${SKIP-}
e2e=$root/tests/e2e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shots"
cd "$work"

run() {
  local name=$1 script=$2 seed=$3 store=$4
  echo "== $name ($mode)"
  local args=(--script "$script" --skip "${skip:-no-such-frame}" --size "${SIZE:-480x800}")
  [[ $mode == plain ]] && args+=(--plain)
  [[ -n $seed ]] && args+=(--seed "$seed")
  [[ -n $store ]] && args+=(--store "$store")
  # "=== scene: N allocations in steady frames" then "(K of them skipped)".
  "$trace" "${args[@]}" 2>/dev/null | grep -A1 '^===' | grep -v '^--$' | paste - - |
    awk -F'\t' '{
      split($1, a, ": "); n = a[2] + 0; sub(/^=== /, "", a[1])
      k = $2; gsub(/[^0-9]/, "", k)
      printf "  %-75s %5d steady-frame allocations, %5d outside the skipped ones\n", a[1], n, n - k
    }' || true  # a round none of whose scenes allocates lists nothing
}

for mode in draw plain; do
run rope "$here/game_round.script" "" ""
run barbell "$e2e/barbell_round/barbell_round.script" 5 \
  BLINKID=1,ISBLINK=0,GAMEPLAYED=10,CURSTAGEID=0,GAME_CALORIE=26,GAME_ROPESKIP_BESTSCORE=13
run bike "$e2e/bike_round/bike_round.script" "" \
  BLINKID=2,ISBLINK=0,GAMEPLAYED=10,CURSTAGEID=1,GAME_CALORIE=75
run trampoline "$e2e/trampoline_round/trampoline_round.script" 7 \
  BLINKID=3,ISBLINK=0,CURSTAGEID=2,GAMEPLAYED=10,GAME_CALORIE=195,PLAY_GAME_ID=2
run dumbbell "$e2e/dumbbell_round/dumbbell_round.script" "" \
  BLINKID=4,ISBLINK=0,GAMEPLAYED=10,CURSTAGEID=3,GAME_CALORIE=395
run yoga "$e2e/yoga_round/yoga_round.script" 7 \
  BLINKID=5,CURSTAGEID=5,PLAY_GAME_ID=4,ISBLINK=0,GAMEPLAYED=10,GAME_CALORIE=795
run chin "$e2e/chin_round/chin_round.script" "" \
  BLINKID=6,ISBLINK=0,CURSTAGEID=5,PLAY_GAME_ID=5,GAMEPLAYED=10,GAME_CALORIE=1445,GAME_CHINNING_BESTSCORE=4
run boxing "$here/boxing_round.script" 8 \
  BLINKID=7,ISBLINK=0,GAMEPLAYED=10,CURSTAGEID=6,GAME_CALORIE=2445,GAME_BOXING_BESTSCORE=5
done
