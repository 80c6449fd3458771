#!/usr/bin/env bash
# Runs the README's two commands on a minimal Debian made fresh with debootstrap, so an
# install step that only this machine happens to have (a package installed by hand) fails
# here instead of on a new machine.
#
# The commit under test (HEAD of this repository) is cloned into the new system and the
# play command (headless), the package check (scripts/package-check.sh: the Debian package
# built, installed, played and removed) and the test command run there as root with a
# clean environment.
#
# Cached between runs on one machine, because none hides a missing install step:
#   - the bare debootstrap system, before any of the project's scripts ran;
#   - downloaded .deb files (apt still installs every package afresh each run);
#   - the web version's libraries (scripts/web-libs.sh), kept under a key of emscripten's
#     and every source package's installed version and of the script itself, so they are
#     reused only when the new system installed exactly those packages;
#   - the compiler cache (ccache, which the test command installs): each compile still
#     reads every header it includes, so a package left out fails as before.
# FT_FRESH_CACHE sets the cache folder; FT_FRESH_KEEP=1 keeps the new system for a look.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
# The same archive this machine's apt uses, so the check sees the packages a developer gets.
mirror=$(grep -hoE '^(URIs:|deb) +(\[[^]]*\] +)?https?://[^ ]+' /etc/apt/sources.list.d/*.sources \
    /etc/apt/sources.list 2>/dev/null | grep -v security | head -n 1 | grep -oE 'https?://[^ ]+' || true)
mirror=${mirror:-http://deb.debian.org/debian}

cache=${FT_FRESH_CACHE:-/var/cache/fitness-trail-fresh}
base="$cache/$suite-minbase.tar"
debs="$cache/debs"
weblibs="$cache/web-libs"
ccache="$cache/ccache"
$SUDO mkdir -p "$cache" "$debs/partial" "$weblibs" "$ccache"

if ! command -v debootstrap >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends debootstrap
fi

start=$(date +%s)
if [ ! -s "$base" ]; then
    echo "fresh-machine: making a minimal $suite from $mirror (cached in $base)"
    tmp=$(mktemp -d /var/tmp/ft-debootstrap.XXXXXX)
    $SUDO debootstrap --variant=minbase "$suite" "$tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail -n 20 "$cache/debootstrap.log"; $SUDO rm -rf "$tmp"; exit 1; }
    $SUDO tar -C "$tmp" -cf "$base.part" .
    $SUDO mv "$base.part" "$base"
    $SUDO rm -rf "$tmp"
fi

# One check at a time on a machine: a second one would take the first one's mounts for
# leftovers and undo them under it. The lock is released when this script exits.
exec 8>"$cache/lock"
if ! flock -n 8; then
    echo "fresh-machine: another check is running; waiting for it"
    flock 8
fi

# A run killed before its clean-up left its mounts: undo them before they pile up.
for stale in /var/tmp/ft-fresh.*; do
    [ -d "$stale" ] || continue
    { grep -oE " $stale[^ ]*" /proc/mounts || true; } | sort -r | while read -r m; do
        $SUDO umount "$m" 2>/dev/null || $SUDO umount -l "$m" 2>/dev/null || true
    done
    grep -q " $stale" /proc/mounts || $SUDO rm -rf "$stale"
done

root=$(mktemp -d /var/tmp/ft-fresh.XXXXXX)
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        $SUDO umount "${mounted[i]}" 2>/dev/null || $SUDO umount -l "${mounted[i]}" 2>/dev/null || true
    done
    if [ "${FT_FRESH_KEEP:-0}" = 1 ]; then
        echo "fresh-machine: kept $root"
    elif ! grep -q " $root" /proc/mounts; then
        $SUDO rm -rf "$root"
    else
        echo "fresh-machine: mounts left under $root; not removing it" >&2
    fi
}
trap cleanup EXIT
bindmount() {  # bindmount SOURCE TARGET-IN-ROOT [mount options...]
    $SUDO mkdir -p "$root$2"
    $SUDO mount "${@:3}" "$1" "$root$2"
    mounted+=("$root$2")
}

$SUDO tar -C "$root" -xf "$base"
# mktemp made the folders the system was built in and unpacked into for their owner only
# (the archive keeps that mode for its top); as the new system's / it would keep every other
# user (the tests that drop to nobody) out of every file.
$SUDO chmod 755 "$root"
$SUDO cp /etc/resolv.conf "$root/etc/resolv.conf"
if [ -d /etc/apt/sources.list.d ]; then
    $SUDO rm -f "$root/etc/apt/sources.list"
    $SUDO cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
fi
[ -f /etc/apt/sources.list ] && $SUDO cp /etc/apt/sources.list "$root/etc/apt/sources.list"
bindmount proc /proc -t proc
bindmount sysfs /sys -t sysfs
bindmount /dev /dev --bind
bindmount devpts /dev/pts -t devpts -o newinstance,ptmxmode=0666
bindmount tmpfs /dev/shm -t tmpfs
bindmount "$debs" /var/cache/apt/archives --bind
bindmount "$weblibs" /root/.cache/fitness-trail/web-libs --bind
bindmount "$ccache" /root/.cache/ccache --bind

# A plain clone of the commit: nothing untracked or ignored (builds, caches) comes along.
$SUDO git clone -q --no-local "$repo" "$root/work/fitness-trail"
$SUDO git -C "$root/work/fitness-trail" checkout -q --detach "$commit"

echo "fresh-machine: $commit in $root (setup $(($(date +%s) - start)) s)"
# Package installs and builds print thousands of lines: the whole output goes to a log, the
# test summaries to the terminal, and the log's end as well when a command fails.
log="$cache/last-run.log"
: >"$log"
run() {
    echo "fresh-machine: $1"
    if ! $SUDO chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c "cd /work/fitness-trail && $1" >>"$log" 2>&1; then
        tail -n 150 "$log"
        echo "fresh-machine: FAILED: $1 (whole log: $log)"
        exit 1
    fi
    grep -E '^=== |tests passed|tests failed|Total Test time' "$log" | tail -n 6 || true
}
t0=$(date +%s)
run "scripts/play.sh --headless --frames 120 --mute"
# The Debian package from that build: lintian, installed, played from its menu entry, removed.
run "scripts/package-check.sh"
t1=$(date +%s)
run "scripts/test.sh"
t2=$(date +%s)
echo "fresh-machine: passed (play and package $((t1 - t0)) s, test $((t2 - t1)) s, total $((t2 - start)) s)"
