#!/usr/bin/env bash
# Installs the Debian packages the web version needs on top of scripts/install-deps.sh:
# emscripten, the tools that build its libraries from Debian's source packages (dpkg-dev
# unpacks them, tclsh generates SQLite's single-file source), and Chromium for the browser
# test. Safe to run again: it only installs what is missing.
set -euo pipefail
pkgs=(emscripten dpkg-dev tcl python3 chromium)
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
