#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan) into build-fuzz/libfuzzer
# and runs them one after the other, each in a single process at the lowest priority.
#
# Usage: fuzz/run.sh [target...]        (default: every folder under fuzz/corpus)
# Environment:
#   FUZZ_RUNS         executions per target (default 10000000)
#   FUZZ_MAX_SECONDS  time limit per target, 0 for none (default 1500)
#   FUZZ_OUT          where inputs found and crashes go (default build-fuzz/findings)
#   FUZZ_ARGS         further libFuzzer options, e.g. "-dict=..." or "-seed=1"
#
# Per target, FUZZ_OUT/<target>/ holds corpus/ (the inputs libFuzzer found interesting, grown
# from the committed seeds), crashes/ (each failing input, to run again with
# `build-fuzz/libfuzzer/fuzz_<target> <file>`) and log. The exit status is 1 when any target
# found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz/libfuzzer
out="${FUZZ_OUT:-build-fuzz/findings}"
runs="${FUZZ_RUNS:-10000000}"
max_seconds="${FUZZ_MAX_SECONDS:-1500}"
compiler="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$compiler" ]; then
    echo "clang++ is missing: apt-get install clang-14 libclang-rt-14-dev" >&2
    exit 2
fi

nice -n 19 cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRA_LIBFUZZER=ON >/dev/null
nice -n 19 cmake --build "$build" -j"$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

# The longest input per target: up to the bounds the client enforces where the bytes arrive, so
# that a value nested past the depth bound or a list past the row bound is within reach (a depth
# bomb that crashed the JSON library took 140 KB). The live channel's messages are at most 1 MB,
# a REST answer 2 MiB; libFuzzer grows its inputs towards these gradually (-len_control).
max_len_of() {
    case "$1" in
        tick | engine_packet | socket_packet | polling_payload) echo 1000000 ;;
        settings_ini) echo 65536 ;;
        *) echo 2097152 ;;
    esac
}

# Qt's font and D-Bus back ends keep allocations for the whole process; the tests' leak
# suppressions cover them.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"

found=0
summary=()
for t in "${targets[@]}"; do
    dir="$out/$t"
    mkdir -p "$dir/corpus" "$dir/crashes"
    echo "== $t"
    status=0
    # shellcheck disable=SC2086  # FUZZ_ARGS is a list of options
    nice -n 19 "$build/fuzz_$t" "$dir/corpus" "fuzz/corpus/$t" \
        -runs="$runs" -max_total_time="$max_seconds" -max_len="$(max_len_of "$t")" \
        -artifact_prefix="$dir/crashes/" -print_final_stats=1 ${FUZZ_ARGS:-} \
        >"$dir/log" 2>&1 || status=$?
    executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)"
    speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)"
    seconds="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log" | tail -1)"
    # libFuzzer also saves inputs that took long there (slow-unit-*); at the lowest priority
    # on a busy machine that measures the machine, so they are listed apart and not failures.
    crashes="$(find "$dir/crashes" -type f ! -name 'slow-unit-*' | wc -l)"
    slow="$(find "$dir/crashes" -type f -name 'slow-unit-*' | wc -l)"
    if [ "$status" -ne 0 ] || [ "$crashes" -gt 0 ]; then found=1; fi
    line="$t: ${executed:-?} executions in ${seconds:-?} s (${speed:-?}/s), $crashes crash(es), $slow slow input(s), exit $status"
    echo "$line"
    summary+=("$line")
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$found"
