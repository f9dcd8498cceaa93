#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, and nothing that is already
# there. Usage: scripts/deps.sh [run|test]
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-test}"
packages=(g++ cmake make pkg-config
          qt6-base-dev qt6-websockets-dev qt6-multimedia-dev qt6-speech-dev qt6-speech-flite-plugin
          qt6-declarative-dev nlohmann-json3-dev libbenchmark-dev ccache
          # Qt Multimedia's GStreamer backend plays the MP3s only with these plug-ins.
          gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-alsa
          gstreamer1.0-pulseaudio)
case "$mode" in
    run)  packages+=(xvfb x11-utils openbox x11vnc imagemagick) ;;
    # pulseaudio gives the audio tests a null sink on a machine without sound hardware.
    # The Windows build (scripts/windows.sh) installs what it needs itself.
    test) packages+=(python3-pil ffmpeg xvfb openssl x11-utils openbox x11vnc imagemagick xdotool
                     wmctrl pulseaudio) ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js (with npm) runs the demo server and the Socket.IO test peer. Use the one that is
# there; only a machine without any gets Debian's.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages, exactly as locked.
npm_install() {
    local dir="$1"
    if [ ! -d "$dir/node_modules" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
        (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    fi
}
npm_install devserver
[ "$mode" = test ] && [ -f tests/fixtures/sio/package-lock.json ] && npm_install tests/fixtures/sio
exit 0
