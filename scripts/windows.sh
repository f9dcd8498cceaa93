#!/usr/bin/env bash
# Builds the Windows client on Debian 12 and makes its installer:
#   1. installs mingw-w64 (posix threads), Wine, NSIS and the host Qt tools from Debian;
#   2. builds Qt 6.4.2 for 64-bit Windows from Debian's own source packages, once, into a cache
#      folder outside the clone named by the source versions and the build's options;
#   3. cross-builds the client (build-win/), deploys it as a Windows user unpacks it
#      (build-win/deploy/Kavra/) and makes build-win/Kavra-<version>-setup.exe.
# `scripts/windows.sh test` then runs the Windows tests under Wine on Xvfb: the platform seams'
# own tests, and the installed client end to end against the demo server.
# KAVRA_WINDOWS_CACHE moves the cache (default ~/.cache/kavra-windows).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
mode="${1:-build}"
jobs="$(nproc)"
version=1.0.0+1

# -- 1. packages --------------------------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64 nsis
          libwine-dev qt6-base-dev qt6-base-dev-tools qt6-shadertools-dev qt6-websockets-dev
          qt6-multimedia-dev nlohmann-json3-dev dpkg-dev cmake ninja-build python3 ccache)
[ "$mode" = test ] && packages+=(xvfb openbox xdotool wmctrl x11-utils python3-pil nodejs)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A machine that has Node.js from elsewhere keeps it.
if command -v node >/dev/null 2>&1; then
    missing=("${missing[@]/nodejs}")
fi
if [ -n "${missing[*]// /}" ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    # shellcheck disable=SC2068
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends ${missing[@]}
fi

# -- 2. Qt for Windows, cached ------------------------------------------------------------------
cache="${KAVRA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kavra-windows}"
sources="$cache/sources"
qt_packages=(qt6-base qt6-shadertools qt6-websockets qt6-multimedia)
if ! ls "$sources"/qt6-multimedia_*.dsc >/dev/null 2>&1; then
    echo "== fetching Debian's Qt sources"
    scripts/windows/fetch_sources.sh "$sources" "${qt_packages[@]}"
fi
# The folder's name: the source versions, and a digest of everything that decides the build.
versions=$(cd "$sources" && for p in "${qt_packages[@]}"; do ls "${p}"_*.dsc | sort -V | tail -1; done |
           sed 's/\.dsc$//' | tr '\n' ' ')
digest=$( (echo "$versions"; cat scripts/windows/build_qt.sh cmake/mingw-w64-x86_64.cmake;
           x86_64-w64-mingw32-g++-posix --version | head -1) | sha256sum | cut -c1-12)
qt="${KAVRA_QT_WINDOWS:-$cache/qt-6.4.2-win64-mingw-$digest}"
if [ ! -f "$qt/.complete" ]; then
    echo "== building Qt for Windows into $qt (once; $versions)"
    started=$(date +%s)
    work="$cache/work-$digest"
    rm -rf "$qt.partial"
    scripts/windows/build_qt.sh "$sources" "$work" "$qt.partial" "$jobs"
    echo "$versions" >"$qt.partial/.complete"
    rm -rf "$qt" && mv "$qt.partial" "$qt"
    # Installed Qt's CMake files name the prefix they were installed to.
    grep -rlI "$qt.partial" "$qt" 2>/dev/null | xargs -r sed -i "s|$qt.partial|$qt|g"
    rm -rf "$work"
    echo "== Qt for Windows built in $(( $(date +%s) - started )) s"
else
    echo "== Qt for Windows from the cache: $qt"
fi

# -- 3. the client, deployed, and its installer ------------------------------------------------
build=build-win
mkdir -p "$build/nlohmann-include"
rm -rf "$build/nlohmann-include/nlohmann" && cp -r /usr/include/nlohmann "$build/nlohmann-include/"
echo "== cross-building the client"
started=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DKAVRA_NLOHMANN_INCLUDE_DIR="$root/$build/nlohmann-include" \
    -DKAVRA_BUILD_BENCH=OFF -DKAVRA_BUILD_FUZZ_SMOKE=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine_run.sh" >/dev/null
cmake --build "$build" -j"$jobs"
echo "== client built in $(( $(date +%s) - started )) s"
scripts/windows/deploy.sh "$qt" "$build" "$build/deploy/Kavra"
echo "== making the installer"
makensis -V2 -DVERSION="$version" -DSOURCE="$root/$build/deploy/Kavra" \
    -DICON="$root/$build/src/host/kavra.ico" -DOUTFILE="$root/$build/Kavra-$version-setup.exe" \
    scripts/windows/kavra.nsi
ls -l "$build/Kavra-$version-setup.exe"

[ "$mode" = test ] || exit 0
KAVRA_QT_WINDOWS="$qt" scripts/windows/test.sh "$build"
