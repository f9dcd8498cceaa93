#!/bin/sh
# Runs a command with a private PulseAudio server whose only output is a null sink, so that the
# real audio path can be exercised on a machine without sound hardware and without root.
# Usage: with_null_sink.sh COMMAND [ARGS...]
set -eu
dir=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM

export XDG_RUNTIME_DIR="$dir" HOME="$dir"
socket="$dir/pulse.sock"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
    --log-level=error \
    -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
    -L "module-null-sink sink_name=kavra_null" -L "module-always-sink" &
pid=$!
for _ in $(seq 1 100); do
    [ -S "$socket" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the null-sink PulseAudio server did not start" >&2; exit 1; }
    sleep 0.05
done
[ -S "$socket" ] || { echo "the null-sink PulseAudio server has no socket" >&2; exit 1; }
export PULSE_SERVER="unix:$socket"
KAVRA_EXPECT_SOUND=1 "$@"
