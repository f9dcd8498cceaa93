#!/usr/bin/env bash
# Saves a PNG of the screen of the client that scripts/run.sh runs under Xvfb.
# Usage: scripts/shot.sh [FILE]   (default: kavra-YYYYmmdd-HHMMSS.png in the current folder)
#
# The display is the one the running scripts/run.sh wrote into its state folder
# (KAVRA_RUN_DIR, default build-run/run); without a running run.sh, KAVRA_XVFB_DISPLAY, then
# DISPLAY, then :99.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
file="${1:-kavra-$(date +%Y%m%d-%H%M%S).png}"
run_dir="${KAVRA_RUN_DIR:-$root/build-run/run}"

for tool in import xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "shot.sh: $tool is missing: run scripts/deps.sh run" >&2; exit 1; }
done

display=""
if [ -s "$run_dir/display" ]; then
    display=$(head -1 "$run_dir/display")
    # A state file left by a run that was killed names a display nobody serves any more.
    xdpyinfo -display "$display" >/dev/null 2>&1 || display=""
fi
[ -n "$display" ] || display="${KAVRA_XVFB_DISPLAY:-${DISPLAY:-:99}}"
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    echo "shot.sh: no X server answers on $display; is scripts/run.sh running?" >&2
    exit 1
fi

import -display "$display" -window root "png:$file"
echo "Saved $file (display $display)"
