#!/usr/bin/env bash
# Installs what is missing, builds the client, starts the demo server and runs the client
# against it. Without a display it runs under Xvfb (display :99 unless KAVRA_XVFB_DISPLAY says
# otherwise). Extra arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DKAVRA_BUILD_TESTS=OFF -DKAVRA_BUILD_BENCH=OFF >/dev/null
cmake --build build-run --target kavra -j"$(nproc)"

port="${KAVRA_DEMO_PORT:-7373}"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

node devserver/server.js --port "$port" &
pids+=($!)
for _ in $(seq 1 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export DISPLAY="${KAVRA_XVFB_DISPLAY:-:99}"
    Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp &
    pids+=($!)
    sleep 1
    echo "No display found: the client runs under Xvfb on $DISPLAY"
fi

"$root/build-run/src/kavra" --rest-url "http://127.0.0.1:$port/api/" --live-url "http://127.0.0.1:$port" "$@"
