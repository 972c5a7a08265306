#!/bin/bash
# Installs what is missing, builds everything and runs the whole test suite
# against a private Xvfb: once as built for use, once under AddressSanitizer
# and UndefinedBehaviorSanitizer with leak checking.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh test
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j"$jobs"
scripts/with-xvfb.sh ctest --test-dir build-test --output-on-failure -j"$jobs"

echo "== build and test under the sanitizers"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAMBERLO_SANITIZE=ON -DTAMBERLO_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
export LD_PRELOAD="$root/build-sanitize/tests/sanitizer/keep_gl_driver_loaded.so"
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
scripts/with-xvfb.sh ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
