#!/usr/bin/env bash
# Lays the Windows client out as a player unpacks it: Kavra.exe beside the Qt and mingw runtime
# DLLs it needs, Qt's plug-ins in the folders Qt looks in, and "data" with the application DLL
# and the assets. Every DLL is stripped. Usage: deploy.sh QT_PREFIX BUILD_DIR OUT_DIR
set -euo pipefail
qt="$1"; build="$2"; out="$3"
objdump=x86_64-w64-mingw32-objdump
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
runtime_dirs=("$qt/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib)

rm -rf "$out"
mkdir -p "$out/data"
cp "$build/src/Kavra.exe" "$out/"
cp "$build/src/data/"*.dll "$out/data/"
cp -r "$(dirname "$0")/../../assets" "$out/data/assets"

# The plug-ins the client uses: the window system, the native style, TLS through Windows, the
# picture formats of its assets, and sound through Media Foundation. The network-information
# plug-in stays out: under Wine it never answers, and the client's probe does its work.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll
         imageformats/qgif.dll imageformats/qjpeg.dll imageformats/qico.dll
         multimedia/windowsmediaplugin.dll)
for p in "${plugins[@]}"; do
    mkdir -p "$out/$(dirname "$p")"
    cp "$qt/plugins/$p" "$out/$p"
done

# Every DLL that the program, the application and the plug-ins import, found in Qt's folder or
# the toolchain's, followed until nothing new turns up; system DLLs are not in those folders.
declare -A seen=()
queue=("$out/Kavra.exe" "$out"/data/*.dll)
for p in "${plugins[@]}"; do queue+=("$out/$p"); done
while [ ${#queue[@]} -gt 0 ]; do
    file="${queue[0]}"; queue=("${queue[@]:1}")
    for dll in $($objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -n "${seen[$dll]:-}" ] && continue
        seen[$dll]=1
        for dir in "${runtime_dirs[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$out/"
                queue+=("$out/$dll")
                break
            fi
        done
    done
done
find "$out" -name '*.dll' -o -name '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded
echo "== deployed to $out ($(du -sh "$out" | cut -f1))"
