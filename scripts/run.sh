#!/usr/bin/env bash
# Installs what is missing, builds the client, starts the demo server and runs the client
# against it. Extra arguments go to the client; the script ends with the client's exit status.
#
# Without a display it runs under Xvfb (1920x1080) with a small window manager, so the client
# goes full screen as it does on a desktop. The session can be watched through VNC on
# localhost only (the command to connect is printed), and scripts/shot.sh saves a screenshot.
#
# Environment:
#   KAVRA_DEMO_PORT     the demo server's port (7373; 0 picks a free one)
#   KAVRA_XVFB_DISPLAY  the Xvfb display, e.g. :99 (default: the first free one from :99 on)
#   KAVRA_VNC=0         no VNC server
#   KAVRA_BIN           run this client program: nothing is installed or built
#   KAVRA_DEMO_ARGS     more arguments for the demo server, e.g. "--test-control" to let its
#                       test switches be set while playing (devserver/README.md)
#   KAVRA_RUN_DIR       where the run keeps its state and logs (build-run/run); scripts/shot.sh
#                       reads the display from there
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ -n "${KAVRA_BIN:-}" ]; then
    client="$KAVRA_BIN"
    [ -x "$client" ] || { echo "run.sh: KAVRA_BIN=$client is not a program" >&2; exit 1; }
else
    scripts/deps.sh run
    cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DKAVRA_BUILD_TESTS=OFF -DKAVRA_BUILD_BENCH=OFF >/dev/null
    cmake --build build-run --target kavra -j"$(nproc)"
    client="$root/build-run/src/kavra"
fi

run_dir="${KAVRA_RUN_DIR:-$root/build-run/run}"
mkdir -p "$run_dir"
run_dir=$(cd "$run_dir" && pwd)

# Everything started here is stopped again, newest first, however the script ends.
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
    rm -f "$run_dir/display" "$run_dir/vnc-port"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits up to $2 tenths of a second for the command in $3... to succeed while process $1 lives.
wait_for() {
    local pid="$1" tries="$2"
    shift 2
    for ((; tries > 0; tries--)); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# The demo server. Its "listening" line tells that it is up, and on which port.
port="${KAVRA_DEMO_PORT:-7373}"
# shellcheck disable=SC2086 # the extra arguments are words of their own
node devserver/server.js --port "$port" ${KAVRA_DEMO_ARGS:-} >"$run_dir/devserver.log" 2>&1 &
pids+=($!)
if ! wait_for "${pids[-1]}" 100 grep -q "listening on" "$run_dir/devserver.log"; then
    cat "$run_dir/devserver.log" >&2
    if grep -q EADDRINUSE "$run_dir/devserver.log"; then
        echo "run.sh: port $port is in use (a demo server left running?); set KAVRA_DEMO_PORT, 0 picks a free one" >&2
    else
        echo "run.sh: the demo server did not start (scripts/deps.sh run installs its packages)" >&2
    fi
    exit 1
fi
port=$(sed -n 's|.*listening on http://[^:]*:\([0-9]*\).*|\1|p' "$run_dir/devserver.log" | head -1)
echo "Demo server on port $port (log: $run_dir/devserver.log)"

# True when an X server already owns display number $1 (a lock file whose process lives).
display_taken() {
    local lock="/tmp/.X$1-lock" pid
    [ -e "$lock" ] || return 1
    pid=$(tr -dc '0-9' <"$lock" 2>/dev/null || true)
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

# Starts Xvfb on display number $1; true once it answers. A lock left by a dead server is
# cleared by Xvfb itself.
start_xvfb() {
    Xvfb ":$1" -screen 0 1920x1080x24 -nolisten tcp -noreset >"$run_dir/xvfb.log" 2>&1 &
    pids+=($!)
    if wait_for "${pids[-1]}" 100 xdpyinfo -display ":$1" >/dev/null 2>&1 && kill -0 "${pids[-1]}" 2>/dev/null; then
        return 0
    fi
    kill "${pids[-1]}" 2>/dev/null || true
    wait "${pids[-1]}" 2>/dev/null || true
    unset 'pids[-1]'
    return 1
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    for tool in Xvfb xdpyinfo xprop openbox; do
        command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing: run scripts/deps.sh run" >&2; exit 1; }
    done
    if [ -n "${KAVRA_XVFB_DISPLAY:-}" ]; then
        number="${KAVRA_XVFB_DISPLAY#:}"
        if display_taken "$number"; then
            echo "run.sh: display :$number is in use by another X server; leave KAVRA_XVFB_DISPLAY unset to pick a free one" >&2
            exit 1
        fi
        start_xvfb "$number" || { cat "$run_dir/xvfb.log" >&2; echo "run.sh: Xvfb did not start on :$number" >&2; exit 1; }
    else
        # The first free display from :99 on; another run may take the same one at the same
        # moment, so a start that fails moves on to the next.
        number=""
        for n in $(seq 99 160); do
            display_taken "$n" && continue
            if start_xvfb "$n"; then number="$n"; break; fi
        done
        [ -n "$number" ] || { cat "$run_dir/xvfb.log" >&2; echo "run.sh: no free display between :99 and :160" >&2; exit 1; }
    fi
    export DISPLAY=":$number"
    export QT_QPA_PLATFORM=xcb

    # Without a window manager nobody answers the client's full-screen request.
    openbox --sm-disable >"$run_dir/openbox.log" 2>&1 &
    pids+=($!)
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
    if ! wait_for "${pids[-1]}" 100 wm_ready; then
        cat "$run_dir/openbox.log" >&2
        echo "run.sh: the window manager (openbox) did not start" >&2
        exit 1
    fi
    echo "$DISPLAY" >"$run_dir/display"
    echo "No display found: the client runs under Xvfb on $DISPLAY (1920x1080)."

    if [ "${KAVRA_VNC:-1}" != 0 ]; then
        if command -v x11vnc >/dev/null; then
            # Loopback only and without a password: reach it from elsewhere through SSH.
            x11vnc -display "$DISPLAY" -localhost -nopw -forever -shared -noxdamage \
                -autoport 5900 >"$run_dir/x11vnc.log" 2>&1 &
            pids+=($!)
            vnc_port_known() { grep -q "^PORT=" "$run_dir/x11vnc.log"; }
            if wait_for "${pids[-1]}" 100 vnc_port_known; then
                vnc_port=$(sed -n 's/^PORT=\([0-9]*\).*/\1/p' "$run_dir/x11vnc.log" | head -1)
                echo "$vnc_port" >"$run_dir/vnc-port"
                echo "To watch and use it, VNC on localhost port $vnc_port (no password, loopback only):"
                echo "    vncviewer localhost::$vnc_port"
                echo "  from another machine, through an SSH tunnel:"
                echo "    ssh -N -L $vnc_port:localhost:$vnc_port $(id -un)@$(hostname)"
                echo "    vncviewer localhost::$vnc_port"
            else
                echo "run.sh: x11vnc did not start (log: $run_dir/x11vnc.log); carrying on without VNC" >&2
            fi
        else
            echo "run.sh: x11vnc is missing (scripts/deps.sh run installs it); carrying on without VNC" >&2
        fi
    fi
    echo "Screenshot: scripts/shot.sh [FILE.png]"
fi

# The client runs in the background so that an interrupt or TERM can stop it too; the
# script's status is the client's.
"$client" --rest-url "http://127.0.0.1:$port/api/" --live-url "http://127.0.0.1:$port" "$@" &
client_pid=$!
pids+=("$client_pid")
status=0
wait "$client_pid" || status=$?
exit "$status"
