#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh), checks it with lintian, installs it with
# apt as a player would, starts the installed game headless with the menu entry's command
# and plays a round of rope skipping from a script, then removes the package and checks the
# player's progress is still there. Needs root (it installs and removes the package system
# wide); a fitness-trail package installed before is replaced and removed too.
#
#   scripts/package-check.sh [--no-deps]
#
#   --no-deps   do not install missing Debian packages (the build then needs them already)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
deps=()
case "${1:-}" in
  "") ;;
  --no-deps) deps=(--no-deps) ;;
  -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "package-check.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "package-check.sh: run it as root (it installs the package)" >&2; exit 2; }

fail() { echo "package-check: FAILED: $*" >&2; exit 1; }
start=$(date +%s)
out=$(mktemp -d /tmp/ft-package-check.XXXXXX)
trap 'rm -rf "$out"' EXIT
bash scripts/package.sh --out "$out" "${deps[@]}" | tail -n 1
debs=("$out"/fitness-trail_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "package.sh made no single package in $out"
echo "package-check: built $(basename "${debs[0]}") ($(du -k "${debs[0]}" | cut -f1) kB)"

# lintian: no errors; warnings and notes are shown. It refuses to run as root only by a note.
lintian_ok=1
lintian --fail-on error --info "${debs[0]}" >"$out/lintian.txt" 2>&1 || lintian_ok=0
grep -v 'running with root privileges' "$out/lintian.txt" || echo "package-check: lintian: no errors or warnings"
[ "$lintian_ok" -eq 1 ] || fail "lintian found errors"
tree="$repo/build/package-tree/debian/fitness-trail"
desktop-file-validate "$tree/usr/share/applications/fitness-trail.desktop" ||
  fail "the menu entry does not validate"
# AppStream's warnings are about the id's form (see packaging/); its errors fail.
if appstreamcli validate --no-net "$tree/usr/share/metainfo/fitness-trail.metainfo.xml" |
  grep -E '^E:'; then
  fail "the AppStream metadata has errors"
fi

export DEBIAN_FRONTEND=noninteractive
(cd "$out" && apt-get install -y -qq -o DPkg::Lock::Timeout=600 ./fitness-trail_*.deb) \
  >"$out/apt.txt" 2>&1 || { cat "$out/apt.txt"; fail "apt-get could not install the package"; }
echo "package-check: installed with $(grep -c . "$out/apt.txt") lines from apt; Depends:" \
  "$(dpkg-query -W -f='${Depends}' fitness-trail)"

# A player of our own: a home with nothing in it, so progress goes to the default folder.
player="$out/home"
mkdir -p "$player" "$out/run/shots"
entry=/usr/share/applications/fitness-trail.desktop
[ -f "$entry" ] || fail "no menu entry at $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
# The command without the entry's field codes (%f, %U, ...), as a menu starts it.
read -r -a command <<<"${exec_line//%[a-zA-Z]/}"
[ ${#command[@]} -gt 0 ] || fail "the menu entry has no command"
play() {  # play SCRIPT: the installed game, headless, from the menu's command
  (cd "$out/run" && env -i HOME="$player" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    "${command[@]}" --headless --mute --script "$1" >"$out/run/out.txt" 2>"$out/run/err.txt") ||
    { tail -n 20 "$out/run/err.txt" >&2; fail "the installed game failed on $1"; }
}
play "$repo/tests/e2e/rope_round/rope_round.script"
grep -Eq '"GAME_ROPESKIP_BESTSCORE": *13\b' "$out/run/result.json" ||
  fail "the scripted round did not reach its result of 13 skips"
store="$player/.local/share/FitnessTrail/store.sqlite"
[ -s "$store" ] || fail "no progress in $store"
# The next start finds the round's progress.
printf '10 dump again.json\n11 quit\n' >"$out/run/again.script"
play "$out/run/again.script"
grep -Eq '"GAME_ROPESKIP_BESTSCORE": *13\b' "$out/run/again.json" ||
  fail "the next start did not find the round's progress"
echo "package-check: the installed game played a rope round from its menu command; progress in $store"

apt-get purge -y -qq fitness-trail >"$out/apt.txt" 2>&1 ||
  { cat "$out/apt.txt"; fail "apt-get could not remove the package"; }
[ ! -e /usr/games/fitness-trail ] && [ ! -e /usr/share/games/fitness-trail ] && [ ! -e "$entry" ] ||
  fail "files left after removing the package"
[ -s "$store" ] || fail "removing the package took the player's progress"
echo "package-check: removed; the player's progress is kept"
echo "package-check: passed ($(($(date +%s) - start)) s)"
