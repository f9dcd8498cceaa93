#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the demo server's own tests,
# the asset check, and the C++ suite twice, once as it is and once under AddressSanitizer and
# UBSan; then the Windows client, built with the cached Qt for Windows (built first if there is
# none), and its tests under Wine (scripts/windows.sh test). Set KAVRA_SKIP_SANITIZERS=1 to run
# the first pass only, KAVRA_SKIP_WINDOWS=1 to leave the Windows build out.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
jobs="$(nproc)"
# Most tests wait on clocks and sockets far more than they compute: two more of them than there
# are cores keep the processor busy without starving the ones that keep time.
test_jobs=$((jobs + 2))
export QT_QPA_PLATFORM=offscreen

echo "== demo server tests"
(cd devserver && npm test --silent)

echo "== asset check"
/usr/bin/python3 tools/check_assets.py | tail -1

echo "== build and test"
# Line tables only (-g1): a crash or a sanitizer report still names file and line, and the two
# builds compile about a fifth faster than with full debug information.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j"$jobs"

sanitizers=1
[ "${KAVRA_SKIP_SANITIZERS:-0}" = 1 ] && sanitizers=0
if [ "$sanitizers" = 1 ]; then
    # Most of the suite waits on clocks and sockets, so the sanitizer build compiles meanwhile, at
    # the lowest priority: the tests get the processor whenever they want it and keep their
    # timing, and the compiler takes what they leave.
    echo "== building for AddressSanitizer and UBSan alongside the tests (log: build-asan/build.log)"
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DKAVRA_SANITIZE=ON \
        -DKAVRA_BUILD_BENCH=OFF >/dev/null
    nice -n 19 cmake --build build-asan -j"$jobs" >build-asan/build.log 2>&1 &
    asan_build=$!
fi

# --no-tests=error: a build that registered no tests fails instead of passing empty. The
# benchmarks run here once each, briefly (their *_smoke entries), so a broken one fails CI.
status=0
ctest --test-dir build --output-on-failure --no-tests=error -j"$test_jobs" || status=$?

if [ "$sanitizers" = 1 ]; then
    if ! wait "$asan_build"; then
        tail -n 60 build-asan/build.log
        echo "the sanitizer build failed (whole log: build-asan/build.log)" >&2
        exit 1
    fi
    [ "$status" = 0 ] || exit "$status"
    echo "== test under AddressSanitizer and UBSan"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        ctest --test-dir build-asan --output-on-failure --no-tests=error -j"$test_jobs" || status=$?
fi
[ "$status" = 0 ] || exit "$status"

if [ "${KAVRA_SKIP_WINDOWS:-0}" != 1 ]; then
    echo "== the Windows client and its tests under Wine"
    scripts/windows.sh test
fi
