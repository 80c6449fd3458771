#!/usr/bin/env bash
# Builds the libraries the web version links (zlib, libpng, SQLite, pugixml, pixman, SDL2,
# SDL2_image, SDL2_mixer) for WebAssembly from Debian's source packages of the versions installed on
# this machine, and prints the install prefix on the last line of stdout.
#
# The result is cached outside the build tree under
#   ${FITNESS_TRAIL_CACHE:-~/.cache/fitness-trail}/web-libs/<key>/
# where the key covers emscripten's version, every source version and this script, so a
# machine builds them once (SDL2's configure step alone takes minutes) and a change of any
# of them builds them again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache_root="${FITNESS_TRAIL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fitness-trail}"
jobs="${FT_WEB_JOBS:-6}"

# Debian's emscripten finds its own JavaScript modules through NODE_PATH when the node on
# PATH is not Debian's.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# Source package name and binary package whose installed version it must match.
sources=(zlib:zlib1g-dev libpng1.6:libpng-dev sqlite3:libsqlite3-dev pugixml:libpugixml-dev
         pixman:libpixman-1-dev
         libsdl2:libsdl2-dev
         libsdl2-image:libsdl2-image-dev libsdl2-mixer:libsdl2-mixer-dev)

version_of() { dpkg-query -W -f='${source:Version}' "$1"; }

key_text="emscripten=$(version_of emscripten)"
for s in "${sources[@]}"; do key_text+=" ${s%%:*}=$(version_of "${s#*:}")"; done
key_text+=" script=$(sha256sum "$here/web-libs.sh" | cut -c1-16)"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
dest="$cache_root/web-libs/$key"
mkdir -p "$cache_root/web-libs"
# One build at a time per machine: a second caller waits, then finds the result cached.
exec 9>"$cache_root/web-libs/.lock"
flock 9
if [ -f "$dest/done" ]; then
  touch "$dest"  # in use: kept by the clean-up below
  echo "web libraries: cached in $dest" >&2
  echo "$dest/prefix"
  exit 0
fi

echo "web libraries: building ($key_text) into $dest" >&2
# Built in place; the marker file written last tells a finished build from an interrupted one.
work="$dest.build"
rm -rf "$work" "$dest"
mkdir -p "$work/src" "$work/build"
prefix="$dest/prefix"
mkdir -p "$prefix/include" "$prefix/lib"

# --- sources, through a private apt configuration so the system's lists stay untouched
. /etc/os-release
apt_dir="$cache_root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
{
  for suite in "$VERSION_CODENAME" "$VERSION_CODENAME-updates"; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main"
  done
} >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=true" -o "APT::Sandbox::User=$(id -un)")
apt-get "${apt_opts[@]}" -qq update
(
  cd "$work/src"
  for s in "${sources[@]}"; do
    # The archive keeps only the newest revision of a release: when the installed one is
    # gone, the newest source of the package is built.
    apt-get "${apt_opts[@]}" -qq source --download-only "${s%%:*}=$(version_of "${s#*:}")" \
      2>/dev/null || apt-get "${apt_opts[@]}" -qq source --download-only "${s%%:*}"
  done
  for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done
)
src_of() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

cc_lib() {  # cc_lib NAME SRCDIR EXTRA_FLAGS... -- FILES...: compiles FILES into libNAME.a
  local name="$1" dir="$2"
  shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local out="$work/build/$name"
  mkdir -p "$out"
  local objs=()
  for f in "$@"; do
    emcc -O2 "${flags[@]}" -c "$dir/$f" -o "$out/${f//\//_}.o"
    objs+=("$out/${f//\//_}.o")
  done
  emar rcs "$prefix/lib/lib$name.a" "${objs[@]}"
}

# --- zlib
z="$(src_of zlib)"
cc_lib z "$z" -DHAVE_UNISTD_H -DHAVE_STDARG_H -- adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c \
  infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"

# --- libpng (the release's prebuilt configuration header)
p="$(src_of libpng1.6)"
cp "$p/scripts/pnglibconf.h.prebuilt" "$p/pnglibconf.h"
cc_lib png16 "$p" -I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -- png.c pngerror.c pngget.c \
  pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c pngtrans.c pngwio.c \
  pngwrite.c pngwtran.c pngwutil.c
cp "$p/png.h" "$p/pngconf.h" "$p/pnglibconf.h" "$prefix/include/"
ln -sf libpng16.a "$prefix/lib/libpng.a"

# --- SQLite: the amalgamation is generated natively (tclsh), then compiled for the web
s="$(src_of sqlite3)"
mkdir -p "$work/build/sqlite-gen"
(cd "$work/build/sqlite-gen" && CFLAGS="" "$s/configure" --disable-tcl >/dev/null &&
  make -s sqlite3.c >/dev/null)
cc_lib sqlite3 "$work/build/sqlite-gen" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DQS=0 -- sqlite3.c
cp "$work/build/sqlite-gen/sqlite3.h" "$work/build/sqlite-gen/sqlite3ext.h" "$prefix/include/"

# --- pugixml
x="$(src_of pugixml)"
cc_lib pugixml "$x/src" -std=c++17 -- pugixml.cpp
cp "$x/src/pugixml.hpp" "$x/src/pugiconfig.hpp" "$prefix/include/"

# --- pixman: its portable C code (no SIMD for the web), one thread
m="$(src_of pixman)/pixman"
mkdir -p "$work/build/pixman-gen"
IFS=. read -r pv_major pv_minor pv_micro <<<"$(version_of libpixman-1-dev | sed 's/-.*//')"
sed -e "s/@PIXMAN_VERSION_MAJOR@/$pv_major/g" -e "s/@PIXMAN_VERSION_MINOR@/$pv_minor/g" \
  -e "s/@PIXMAN_VERSION_MICRO@/$pv_micro/g" "$m/pixman-version.h.in" \
  >"$work/build/pixman-gen/pixman-version.h"
printf '#define PACKAGE "pixman"\n#define PIXMAN_NO_TLS 1\n#define HAVE_BUILTIN_CLZ 1\n' \
  >"$work/build/pixman-gen/config.h"
cc_lib pixman-1 "$m" -DHAVE_CONFIG_H -I"$work/build/pixman-gen" -I"$m" -Wno-unknown-attributes -- \
  pixman.c pixman-access.c pixman-access-accessors.c pixman-bits-image.c pixman-combine32.c \
  pixman-combine-float.c pixman-conical-gradient.c pixman-filter.c pixman-x86.c pixman-mips.c \
  pixman-arm.c pixman-ppc.c pixman-edge.c pixman-edge-accessors.c pixman-fast-path.c \
  pixman-glyph.c pixman-general.c pixman-gradient-walker.c pixman-image.c \
  pixman-implementation.c pixman-linear-gradient.c pixman-matrix.c pixman-noop.c \
  pixman-radial-gradient.c pixman-region16.c pixman-region32.c pixman-solid-fill.c \
  pixman-timer.c pixman-trap.c pixman-utils.c
mkdir -p "$prefix/include/pixman-1"
cp "$m/pixman.h" "$work/build/pixman-gen/pixman-version.h" "$prefix/include/pixman-1/"

# --- SDL2 and its two companions, static, without threads (the page has one thread)
cmake_web() {  # cmake_web NAME SRCDIR OPTIONS...
  local name="$1" dir="$2"
  shift 2
  emcmake cmake -G Ninja -S "$dir" -B "$work/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build/$name.log"
  cmake --build "$work/build/$name" -j "$jobs" >>"$work/build/$name.log"
  cmake --install "$work/build/$name" >>"$work/build/$name.log"
}
cmake_web sdl2 "$(src_of libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF
cmake_web sdl2_image "$(src_of libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF
cmake_web sdl2_mixer "$(src_of libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=ON \
  -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON

{ printf '%s\n' "$key_text"; (cd "$work/src" && ls -- *.dsc); } >"$dest/versions.txt"
rm -rf "$work"
touch "$dest/done"
# Builds of other versions nobody used for a month go.
find "$cache_root/web-libs" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -mtime +30 \
  -exec rm -rf {} +
echo "web libraries: built in $dest" >&2
echo "$dest/prefix"
