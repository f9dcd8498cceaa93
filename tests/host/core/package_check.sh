#!/usr/bin/env bash
# Builds the Debian package from a built tree, checks its contents and dependencies, then unpacks
# it into a scratch directory and starts the program from there, from another working directory,
# until its first frame. Usage: package_check.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb="$(ls "$scratch"/out/kavra_*.deb)"

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/lib/kavra/kavra ./usr/lib/kavra/data/libapp.so \
            ./usr/lib/kavra/data/assets/icon/kavra.png ./usr/lib/kavra/data/assets/bg/splash_bg.png \
            ./usr/bin/kavra ./usr/share/applications/kavra.desktop \
            ./usr/share/icons/hicolor/256x256/apps/kavra.png; do
    grep -qxF "$path" <<<"$contents" || { echo "missing in the package: $path"; exit 1; }
done

depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libqt6widgets6 libqt6network6 libqt6websockets6 libqt6multimedia6 libqt6texttospeech6 \
           gstreamer1.0-plugins-base gstreamer1.0-plugins-good qt6-speech-flite-plugin; do
    grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || { echo "Depends lacks $dep: $depends"; exit 1; }
done

# Every dependency names a real package, installed on this machine (which runs the program) or
# provided by an installed one (Qt's ABI names): the first of each set of alternatives is checked.
installed="$(dpkg-query -W -f='${db:Status-Abbrev}|${Package}, ${Provides}\n' | grep '^ii ' |
             cut -d'|' -f2 | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort -u)"
while read -r dep; do
    name="${dep%% *}"
    grep -qxF "$name" <<<"$installed" ||
        { echo "dependency $name is neither installed nor provided"; exit 1; }
done < <(tr ',' '\n' <<<"$depends" | sed 's/|.*//; s/^ *//')

# The unpacked program finds its application and assets in "data" beside itself.
dpkg-deb -x "$deb" "$scratch/root"
[ "$(readlink "$scratch/root/usr/bin/kavra")" = ../lib/kavra/kavra ]
cd "$scratch"
out="$(env -u LD_LIBRARY_PATH -u KAVRA_ASSETS_DIR QT_QPA_PLATFORM=offscreen \
       HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" \
       timeout 60 "$scratch/root/usr/lib/kavra/kavra" --exit-after-first-frame 2>&1)" || {
    echo "$out"; echo "the unpacked program failed"; exit 1; }
grep -q '^first-frame-ms ' <<<"$out" || { echo "$out"; echo "no first frame"; exit 1; }
echo "package: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
