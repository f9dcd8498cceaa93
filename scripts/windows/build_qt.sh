#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own source packages with mingw-w64, using Debian's
# installed Qt as the host tools, and installs it into PREFIX. The modules: qtbase, qtshadertools
# (qtmultimedia needs it), qtwebsockets and qtmultimedia with its Windows Media Foundation
# backend. Usage: build_qt.sh SOURCES_DIR WORK_DIR PREFIX JOBS
set -euo pipefail
src="$1"; work="$2"; prefix="$3"; jobs="$4"
here="$(cd "$(dirname "$0")" && pwd)"
toolchain="$here/../../cmake/mingw-w64-x86_64.cmake"
mingw_inc=/usr/x86_64-w64-mingw32/include
mingw_lib=/usr/x86_64-w64-mingw32/lib
mkdir -p "$work"

srcdir() { ls -d "$src/$1"-*/ | head -1; }

# The +dfsg tarball leaves out the tablet headers that the windows platform plug-in includes;
# Wine's LGPL copies declare the same interface, with two macros of Wine's own headers and the
# calling convention's name that the original header defines.
base="$(srcdir qt6-base)"
wintab="$base/src/3rdparty/wintab"
if [ ! -f "$wintab/wine_wintab.h" ]; then
    mkdir -p "$wintab"
    cp /usr/include/wine/wine/windows/wintab.h "$wintab/wine_wintab.h"
    cp /usr/include/wine/wine/windows/pktdef.h "$wintab/pktdef.h"
    cat >"$wintab/wintab.h" <<'H'
#pragma once
#include <windows.h>
#ifndef WINELIB_NAME_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(func) func##W
#else
#define WINELIB_NAME_AW(func) func##A
#endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#define API WINAPI
#endif
#include "wine_wintab.h"
H
fi

# Headers that mend the differences between the Windows SDK that Qt's sources expect and
# mingw-w64's: the network list manager's header needs the OLE control interfaces declared
# first and lacks two property names, and Qt Multimedia includes several SDK headers by their
# mixed-case names while mingw's are lower case.
compat="$work/compat-include"
rm -rf "$compat"; mkdir -p "$compat"
cat >"$compat/netlistmgr.h" <<'H'
#pragma once
#include <ocidl.h>
#include_next <netlistmgr.h>
#ifndef NA_InternetConnectivityV4
#define NA_InternetConnectivityV4 L"NA_InternetConnectivityV4"
#endif
#ifndef NA_InternetConnectivityV6
#define NA_InternetConnectivityV6 L"NA_InternetConnectivityV6"
#endif
H
grep -rhoE '#[[:space:]]*include[[:space:]]*[<"][A-Za-z_0-9]+\.h[>"]' "$(srcdir qt6-multimedia)/src" |
    sed -E 's/.*[<"]([^>"]+)[>"]/\1/' | sort -u | while read -r h; do
    lower="$(echo "$h" | tr 'A-Z' 'a-z')"
    if [ "$h" != "$lower" ] && [ -f "$mingw_inc/$lower" ]; then
        printf '#pragma once\n#include <%s>\n' "$lower" >"$compat/$h"
    fi
done
printf '#pragma once\n#include <QtCore/qurl.h>\n' >"$compat/QUrl.h"

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
        -DCMAKE_C_FLAGS="-I$compat" -DCMAKE_CXX_FLAGS="-I$compat")

build_module() {
    local name="$1" dir="$2"; shift 2
    if [ -f "$work/$name.done" ]; then return; fi
    echo "== Qt for Windows: $name"
    cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.configure.log" 2>&1 ||
        { tail -40 "$work/$name.configure.log"; exit 1; }
    cmake --build "$work/build-$name" -j"$jobs" >"$work/$name.build.log" 2>&1 ||
        { grep -B2 -A12 -m3 'error' "$work/$name.build.log" | head -80; exit 1; }
    cmake --install "$work/build-$name" >"$work/$name.install.log" 2>&1
    touch "$work/$name.done"
}

build_module qtbase "$base" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DFEATURE_sql=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=ON \
    -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF

# Later modules configure through the toolchain file that the installed Qt carries: it chains
# the mingw one and names the host tools.
qt_toolchain="$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
build_module qtshadertools "$(srcdir qt6-shadertools)" -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain"
build_module qtwebsockets "$(srcdir qt6-websockets)" -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain"
# FindWMF asks for Windows' mixed-case library names; mingw's archives are lower case.
build_module qtmultimedia "$(srcdir qt6-multimedia)" -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
    -DFEATURE_gstreamer=OFF -DFEATURE_ffmpeg=OFF \
    -DWMF_MF_LIBRARY="$mingw_lib/libmf.a" \
    -DWMF_MFUUID_LIBRARY="$mingw_lib/libmfuuid.a" -DWMF_MFPLAT_LIBRARY="$mingw_lib/libmfplat.a" \
    -DWMF_MFCORE_LIBRARY="$mingw_lib/libmfcore.a" -DWMF_PROPSYS_LIBRARY="$mingw_lib/libpropsys.a"
