#!/bin/bash
# Installs what is missing, builds everything and runs the whole test suite
# against a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j"$jobs"
scripts/with-xvfb.sh ctest --test-dir build-test --output-on-failure -j"$jobs"
