#!/bin/bash
# Installs what is missing, builds everything and runs the whole test suite,
# each end-to-end test on an Xvfb of its own: once as built for use, once
# under AddressSanitizer and UndefinedBehaviorSanitizer with leak checking,
# and it fuzzes the JPEG loaders for a minute. Beside them it builds the
# Windows tree, runs its unit tests under Wine, then the Linux-side tests of
# its programs, each with a fresh Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh test
jobs=$(nproc)
logs=$(mktemp -d)
declare -A background
# Whatever still runs in the background goes with the script, builds and
# compilers included.
trap 'for pid in "${background[@]}"; do end_tree "$pid"; done; rm -rf "$logs"' EXIT

# run_suite TREE [NAME [CTEST-ARGUMENTS...]]: runs a ctest suite, its output
# kept for the totals under NAME (TREE's own by default). The end-to-end
# tests start their own X servers; the others need none.
run_suite() {
    local tree=$1 log="$logs/${2:-$1}.log"
    env -u DISPLAY -u XAUTHORITY -u WAYLAND_DISPLAY ctest --test-dir "$tree" --output-on-failure -j"$jobs" \
        "${@:3}" 2>&1 | tee "$log"
}

# Runs "$@" in the background, its output kept in $logs/NAME.out; behind
# runs it at the lowest priority, beside at the usual one. finish NAME waits
# for it, at the usual priority again where that is allowed (on a machine
# busy with other work the lowest one would starve it), and shows that
# output.
beside() {
    local name=$1
    shift
    "$@" >"$logs/$name.out" 2>&1 &
    background[$name]=$!
}
behind() {
    beside "$1" renice_and "${@:2}"
}
renice_and() {
    renice -n 19 -p "$BASHPID" >/dev/null
    "$@"
}
# A process and all it has started, parents first, so that what they start
# meanwhile takes the new priority from them.
lift() {
    renice -n 0 -p "$1" >/dev/null 2>&1 || return 0
    local child
    for child in $(pgrep -P "$1"); do
        lift "$child"
    done
}
end_tree() {
    local children child
    children=$(pgrep -P "$1" || true)
    kill "$1" 2>/dev/null || true
    for child in $children; do
        end_tree "$child"
    done
}
finish() {
    local status=0
    lift "${background[$1]}"
    wait "${background[$1]}" || status=$?
    unset "background[$1]"
    cat "$logs/$1.out"
    return $status
}

build_sanitized() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAMBERLO_SANITIZE=ON -DTAMBERLO_BENCH=OFF >/dev/null
    cmake --build build-sanitize -j"$jobs"
}
build_fuzzer() {
    cmake -S tests/fuzz -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build build-fuzz -j"$jobs"
}
# The library's complaints about the broken inputs go to the log. Run apart
# from the sanitizer run's preload, which is for GL drivers loaded through
# the window system.
fuzz() {
    mkdir -p build-fuzz/corpus build-fuzz/crashes
    cd build-fuzz
    env -u LD_PRELOAD ./jpeg_loader_fuzzer -max_total_time=60 -timeout=30 -artifact_prefix=crashes/ \
        corpus seeds 2>fuzz.log
}

# The Windows tree, and its unit tests under Wine on an Xvfb of their own,
# in a prefix made for this run.
windows_part() {
    local start=$SECONDS
    JOBS=$jobs scripts/windows.sh
    echo "the Windows build took $((SECONDS - start)) s"
    export WINEPREFIX="$logs/wine-unit-prefix"
    scripts/with-xvfb.sh bash -c 'ctest --test-dir build-windows --output-on-failure -j"$1"
        status=$?; wineserver -k; exit $status' windows "$jobs" \
        2>&1 | tee "$logs/windows-unit.log"
}
export TAMBERLO_WINE_TEMPLATE="$logs/wine-template"

echo "== build and test"
# The other two trees build meanwhile on what this build and the first
# suite leave idle; the suite spends most of its time waiting on X servers
# and windows. The suite keeps the processors first: it must pass on a
# loaded machine anyway.
behind sanitizer-build build_sanitized
behind fuzzer-build build_fuzzer
beside windows windows_part
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBERLO_WINDOWS_BUILD="$root/build-windows" >/dev/null
cmake --build build-test -j"$jobs"
run_suite build-test build-test -LE wine

echo "== the Windows build: unit tests under Wine, then its programs driven from here"
finish windows
run_suite build-test wine -L wine

echo "== build and test under the sanitizers"
finish sanitizer-build
export LD_PRELOAD="$root/build-sanitize/tests/sanitizer/keep_gl_driver_loaded.so"
# The sanitizers' record of dynamic TLS goes wrong for LLVM's thread_local
# when llvmpipe compiles on the main thread, and the leak check then scans a
# made-up range and crashes ("Tracer caught signal 11"). Glibc's own blocks
# stay reachable through the thread's DTV, so nothing is lost by skipping it.
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:abort_on_error=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
finish fuzzer-build
# The fuzzer's minute runs beside this suite, on one processor of its own.
beside fuzzer fuzz
run_suite build-sanitize

echo "== fuzz the JPEG loaders for a minute"
if ! finish fuzzer; then
    tail -n 80 build-fuzz/fuzz.log
    echo "the fuzzer found a fault; the input is in build-fuzz/crashes/ (README.md, "Fuzzing the JPEG loaders")" >&2
    exit 1
fi
grep -E '^Done [0-9]+ runs' build-fuzz/fuzz.log

# Both suites' figures in one closing line.
total=0 failed=0 skipped=0
for log in "$logs"/*.log; do
    total=$((total + $(sed -nE 's/.* tests failed out of ([0-9]+)$/\1/p' "$log" | tail -1)))
    failed=$((failed + $(sed -nE 's/.* ([0-9]+) tests failed out of .*/\1/p' "$log" | tail -1)))
    skipped=$((skipped + $(grep -cE '\(Skipped\)$' "$log" || true)))
done
echo "tests: $((total - failed - skipped)) passed, $failed failed, $skipped skipped"
