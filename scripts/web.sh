#!/usr/bin/env bash
# Builds the web version of the game: a folder with index.html, its script and
# WebAssembly, and the pack of pictures and sounds (index.data), by default build/web/site.
#
#   scripts/web.sh [--build DIR] [--out DIR] [--no-deps] [--serve [--port N] [--minutes M]]
#
#   --build DIR   build in DIR instead of build/web (the page is in DIR/site)
#   --out DIR     also copy the page to DIR
#   --no-deps     do not install missing Debian packages (the build then needs them already)
#   --serve       then serve it on http://127.0.0.1:PORT/ (default 8080) for M minutes
#                 (default 30), for trying it in a browser on this machine
#
# The portal ("more games") opens the address in FITNESS_TRAIL_PORTAL_URL (http or https
# only) in a new tab; unset, the button does nothing. It is written to the page's
# config.js, which a deployment may edit.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/web
out=""
deps=1
serve=0
port=8080
minutes=30
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --no-deps) deps=0; shift ;;
    --serve) serve=1; shift ;;
    --port) port="$2"; shift 2 ;;
    --minutes) minutes="$2"; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number" >&2; exit 2 ;; esac
case "$minutes" in ""|*[!0-9]*|0) echo "web.sh: --minutes needs a whole number from 1" >&2; exit 2 ;; esac

if [ "$deps" -eq 1 ]; then
  bash scripts/install-deps.sh
  bash scripts/install-web-deps.sh
fi
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
# emcc runs its compiles through the compiler cache the native builds use, where there is one.
if [ -z "${EM_COMPILER_WRAPPER:-}" ] && command -v ccache >/dev/null; then
  export EM_COMPILER_WRAPPER=ccache
fi
prefix="$(bash scripts/web-libs.sh | tail -n1)"

emcmake cmake -G Ninja -S . -B "$build" -Wno-dev -DCMAKE_BUILD_TYPE=Release \
  -DFT_WEB_PREFIX="$prefix" -DFT_BUILD_TESTS=OFF -DFT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${FT_WEB_JOBS:-$(nproc)}"
site="$build/site"

# The page's settings; the address is checked again by the page before it is opened.
portal="${FITNESS_TRAIL_PORTAL_URL:-}"
case "$portal" in
  ""|http://*|https://*) ;;
  *) echo "web.sh: FITNESS_TRAIL_PORTAL_URL is not an http(s) address; left out" >&2; portal="" ;;
esac
PORTAL="$portal" python3 -c 'import json, os
print("window.FT_CONFIG = " + json.dumps({"portalUrl": os.environ["PORTAL"]}) + ";")' \
  >"$site/config.js"

if [ -n "$out" ]; then
  mkdir -p "$out"
  cp -r "$site"/. "$out"/
  site="$out"
fi
echo "web version: $site/index.html"

if [ "$serve" -eq 1 ]; then
  echo "serving http://127.0.0.1:$port/ for $minutes minutes (Ctrl-C stops it)"
  # Bound to this machine only, and for a limited time.
  exec timeout "${minutes}m" python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
