#!/usr/bin/env bash
# The Windows tests, under Wine on Xvfb, for a build made by scripts/windows.sh:
#   1. the platform seams' own Qt Test programs, cross-built (ctest in the build folder);
#   2. the installer, silently, into a fresh Wine prefix, and the installed client end to end
#      against the demo server (tests/host/run_wine_e2e.py);
#   3. the uninstaller, silently: the program, its Start-menu entry and its entry among the
#      installed programs go, the player's settings and session stay.
# Usage: KAVRA_QT_WINDOWS=<Qt prefix> test.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
build="$(cd "$1" && pwd)"
: "${KAVRA_QT_WINDOWS:?the Qt for Windows prefix}"
work="$build/wine-test"
rm -rf "$work"; mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
wine=/usr/lib/wine/wine64
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

# An X server of the run's own: Wine's windows, the seams' window tests and the screenshots.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 150); do [ -s "$work/display" ] && break; sleep 0.1; done
number=$(head -1 "$work/display")
[ -n "$number" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

echo "== Wine prefix"
started=$(date +%s)
$wine wineboot -i >"$work/wineboot.log" 2>&1
# Wine hands its programs no variable whose name starts with QT_; they go into the registry.
wine_env() { $wine reg add 'HKCU\Environment' /v "$1" /d "$2" /f >/dev/null 2>&1; }
# Qt logs to the console's standard error only when told; Wine's programs here have none.
wine_env QT_FORCE_STDERR_LOGGING 1
echo "   ready in $(( $(date +%s) - started )) s"

echo "== the Windows seams' tests"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
winpath() { echo "Z:${1//\//\\}"; }
export WINEPATH="$(winpath "$KAVRA_QT_WINDOWS/bin");$(winpath "$gcc_dir");$(winpath /usr/x86_64-w64-mingw32/lib)"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j2
unset WINEPATH

echo "== installing silently"
$wine "$(ls "$build"/Kavra-*-setup.exe)" /S
installed="$WINEPREFIX/drive_c/Program Files/Kavra"
[ -f "$installed/Kavra.exe" ] || { echo "the installer put no Kavra.exe into Program Files" >&2; exit 1; }

echo "== the installed client, end to end"
wine_env QT_LOGGING_RULES "kavra.nav.debug=true;kavra.session.info=true;kavra.live.debug=true"
wine_env QT_MESSAGE_PATTERN "%{category}: %{message}"
# On this X server, which Wine's server for the prefix already uses, with a window manager.
KAVRA_SOURCE_DIR="$root" KAVRA_TEST_WORK_DIR="$work" KAVRA_BIN="$installed/Kavra.exe" \
    KAVRA_X_DISPLAY="$DISPLAY" \
    /usr/bin/python3 tests/host/run_wine_e2e.py

echo "== uninstalling silently"
# The uninstaller copies itself away and runs from there; wait for Wine's processes to end.
$wine "$installed/Uninstall.exe" /S
/usr/lib/wine/wineserver -w
leftover=$(find "$installed" 2>/dev/null | head -5 || true)
[ -z "$leftover" ] || { echo "the uninstaller left: $leftover" >&2; exit 1; }
if $wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kavra' >/dev/null 2>&1; then
    echo "the uninstaller left the installed-programs entry" >&2; exit 1
fi
[ ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Kavra.lnk" ] ||
    { echo "the uninstaller left the Start-menu entry" >&2; exit 1; }
ls "$WINEPREFIX"/drive_c/users/*/AppData/Local/Kavra/preferences.ini >/dev/null ||
    { echo "the player's session went with the program" >&2; exit 1; }
echo "== Windows tests passed"
