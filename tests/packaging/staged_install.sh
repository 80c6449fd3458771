#!/usr/bin/env bash
# Installs BUILD_DIR into a temporary tree (prefix /usr under DESTDIR) and starts the
# installed runner headless from an unrelated folder, without --resources: it must play
# from the installed pack, not the source tree's, and say so when that pack is broken.
#
#   staged_install.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp=$(mktemp -d /tmp/ft-staged.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >/dev/null
game="$tmp/root/usr/games/fitness-trail"
pack="$tmp/root/usr/share/games/fitness-trail"
mkdir -p "$tmp/run"
cd "$tmp/run"
for f in "$game" "$tmp/root/usr/lib/fitness-trail/libfitnesstrail.so" "$pack/manifest.txt" \
  "$tmp/root/usr/share/applications/fitness-trail.desktop" \
  "$tmp/root/usr/share/metainfo/fitness-trail.metainfo.xml"; do
  [ -f "$f" ] || { echo "FAIL: not installed: ${f#"$tmp/root"}"; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$tmp/root/usr/share/icons/hicolor/${size}x${size}/apps/fitness-trail.png"
  # The PNG header's width and height, big-endian at bytes 16 and 20.
  got=$(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$got" = "${size}x${size}" ] || { echo "FAIL: icon ${size}x${size} is ${got:-missing}"; exit 1; }
done
if ldd "$game" | grep -q 'libfitnesstrail.so.*not found\|libfitnesstrail.so => .*'"$build"; then
  echo "FAIL: the installed runner does not load its own game library"; ldd "$game"; exit 1
fi

"$game" --headless --mute --frames 5 --data-dir "$tmp/data" >"$tmp/out.txt" 2>&1 ||
  { cat "$tmp/out.txt"; echo "FAIL: the installed runner did not play"; exit 1; }
# The proof it read the installed pack: without its manifest, the start names that folder.
rm "$pack/manifest.txt"
if "$game" --headless --mute --frames 5 --data-dir "$tmp/data" >"$tmp/out.txt" 2>&1; then
  echo "FAIL: the installed runner started without its pack's manifest (it used another pack)"
  exit 1
fi
grep -q "resources folder $pack is not the game's" "$tmp/out.txt" ||
  { cat "$tmp/out.txt"; echo "FAIL: the message does not name the installed pack"; exit 1; }
echo "ok: the installed runner plays from $pack and its own library"
