#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian 12 (debootstrap, in a chroot) with only
# what its dependencies bring (no recommended packages), then starts `kavra` there from another
# working directory until its first frame. It downloads about 200 MB from Debian's archive and
# takes minutes, so it is a release check to run by hand, not part of the test suite.
# Needs root and debootstrap. Usage: scripts/clean_install_check.sh BUILD_DIR [MIRROR]
set -euo pipefail
build="$(cd "$1" && pwd)"
mirror="${2:-http://deb.debian.org/debian}"
[ "$(id -u)" = 0 ] || { echo "clean_install_check.sh: needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "clean_install_check.sh: apt install debootstrap" >&2; exit 1; }

scratch="$(mktemp -d)"
root="$scratch/root"
cleanup() {
    mountpoint -q "$root/proc" && umount "$root/proc"
    rm -rf "$scratch"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb="$(ls "$scratch"/out/kavra_*.deb)"

debootstrap --variant=minbase bookworm "$root" "$mirror" >"$scratch/debootstrap.log" ||
    { tail -20 "$scratch/debootstrap.log"; exit 1; }
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Qt finds the program's own folder, and with it the data directory, through /proc/self/exe.
mount -t proc proc "$root/proc"

chroot "$root" /bin/sh -c "export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null &&
    apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")" >"$scratch/install.log" 2>&1 ||
    { tail -30 "$scratch/install.log"; echo "installing the package failed"; exit 1; }
grep -E "newly installed" "$scratch/install.log" || true

out="$(chroot "$root" /bin/sh -c 'mkdir -p /tmp/home /tmp/elsewhere && cd /tmp/elsewhere &&
       HOME=/tmp/home XDG_CONFIG_HOME=/tmp/home/.config QT_QPA_PLATFORM=offscreen \
       timeout 90 kavra --exit-after-first-frame' 2>&1)" ||
    { echo "$out"; echo "the installed program failed"; exit 1; }
grep -q '^first-frame-ms ' <<<"$out" || { echo "$out"; echo "no first frame"; exit 1; }
echo "clean install of $(basename "$deb"): $(grep '^first-frame-ms ' <<<"$out")"
