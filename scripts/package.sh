#!/usr/bin/env bash
# Builds the Debian package of the desktop game, fitness-trail_<version>_<arch>.deb, from
# the play command's build (build/play, reused when it is there): the runner in
# /usr/games, its pictures and sounds in /usr/share/games/fitness-trail, the menu entry
# with its icons, the AppStream metadata, a manual page made from --help and the copyright
# file; Depends is computed from the libraries the program links (dpkg-shlibdeps).
#
#   scripts/package.sh [--out DIR] [--no-deps]
#
#   --out DIR   write the package into DIR (default: build/package); its path is the
#               last line printed
#   --no-deps   do not install missing Debian packages (the build then needs them already)
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/package
deps=1
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="$2"; shift 2 ;;
    --no-deps) deps=0; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "package.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
[ "$deps" -eq 1 ] && bash scripts/install-deps.sh package

cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)" --target fitness-trail ft_icons
version=$(cat build/play/packaging/version)
arch=$(dpkg --print-architecture)

# dpkg-shlibdeps wants a source tree's layout: debian/control, and the package's files in
# debian/<package>/, where it also looks for the package's own (private) library.
work=build/package-tree
stage="$work/debian/fitness-trail"
rm -rf "$work"
mkdir -p "$stage/DEBIAN"
DESTDIR="$PWD/$stage" cmake --install build/play --prefix /usr >/dev/null

# As Debian's own packaging does: no symbols or build notes in what is shipped.
strip --remove-section=.comment --remove-section=.note "$stage/usr/games/fitness-trail"
strip --remove-section=.comment --remove-section=.note --strip-unneeded \
  "$stage/usr/lib/fitness-trail/libfitnesstrail.so"

doc="$stage/usr/share/doc/fitness-trail"
mkdir -p "$doc" "$stage/usr/share/man/man6"
cp packaging/copyright "$doc/copyright"
gzip -9n <packaging/changelog >"$doc/changelog.gz"
# The manual page is the program's own --help, run from the staged tree; help2man knows
# the synopsis by a capital "Usage:".
mkdir -p "$work/help"
printf '#!/bin/sh\n"%s" --help | sed "1s/^usage:/Usage:/"\n' "$PWD/$stage/usr/games/fitness-trail" \
  >"$work/help/fitness-trail"
chmod 0755 "$work/help/fitness-trail"
help2man --no-info --section 6 --version-string "$version" \
  --include packaging/fitness-trail.h2m "$work/help/fitness-trail" |
  gzip -9n >"$stage/usr/share/man/man6/fitness-trail.6.gz"
# Both notes are known and meant: the pack is one with the program (no separate data
# package to keep in step), and its manifest.txt is the list the game checks its files by.
mkdir -p "$stage/usr/share/lintian/overrides"
cp packaging/lintian-overrides "$stage/usr/share/lintian/overrides/fitness-trail"

find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/games/fitness-trail"

printf 'Source: fitness-trail\n\nPackage: fitness-trail\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -e debian/fitness-trail/usr/games/fitness-trail \
  -e debian/fitness-trail/usr/lib/fitness-trail/libfitnesstrail.so 2>shlibdeps.log |
  sed -n 's/^shlibs:Depends=//p') || { cat "$work/shlibdeps.log" >&2; exit 1; }
[ -n "$depends" ] || { echo "package.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
  -e "s/@DEPENDS@/$depends/" packaging/control.in >"$stage/DEBIAN/control"
(cd "$stage" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | sort -z |
  xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$out"
deb="$out/fitness-trail_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
