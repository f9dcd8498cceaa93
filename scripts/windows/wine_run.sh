#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine for CTest, in the Wine prefix and with the DLL
# search path that scripts/windows/test.sh sets up. A Qt Test program's report goes through a
# file: what a console program writes to a pipe does not reach it under Wine.
set -uo pipefail
: "${WINEPREFIX:?the Wine prefix is set by scripts/windows/test.sh}"
export WINEDEBUG="${WINEDEBUG:--all}" WINEARCH=win64
program="$1"; shift
case "$(basename "$program")" in
    test_*.exe)
        report=$(mktemp --suffix=.txt)
        /usr/lib/wine/wine64 "$program" "$@" -o "Z:${report//\//\\},txt" >/dev/null 2>&1
        status=$?
        cat "$report"
        rm -f "$report"
        exit "$status" ;;
    *) exec /usr/lib/wine/wine64 "$program" "$@" ;;
esac
