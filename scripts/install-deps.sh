#!/usr/bin/env bash
# Installs the Debian packages the project needs. Safe to run again: it only installs what
# is missing.
#   install-deps.sh play     what building and playing the game needs (scripts/play.sh)
#   install-deps.sh package  that and the Debian packaging tools (scripts/package.sh)
#   install-deps.sh          play's and what the tests, benchmarks and asset generator need
set -euo pipefail
# The JDK is for the JNI headers the desktop library's Java side (shell/*/jni) is compiled
# against, and for the Java host and its test; the web build needs none of it.
pkgs=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libpng-dev nlohmann-json3-dev libpugixml-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libx11-dev libpixman-1-dev
  openjdk-17-jdk-headless
)
if [ "${1:-all}" = package ]; then
  # dpkg-shlibdeps computes the package's Depends; help2man makes the man page from --help.
  pkgs+=(dpkg-dev lintian help2man appstream desktop-file-utils)
elif [ "${1:-all}" != play ]; then
  pkgs+=(
    git
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libpango1.0-dev fonts-comic-neue fonts-dejavu-core
    lame espeak-ng sox libsox-fmt-mp3
    xvfb xdotool xauth
    valgrind
    clang libclang-rt-14-dev
    ccache
  )
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# Another install on the machine (a second checkout, an unattended upgrade) holds dpkg's
# lock for a while: wait for it instead of failing.
$SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
