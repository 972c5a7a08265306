#!/bin/bash
# Installs what is missing and builds Tamberlo for 64-bit Windows into
# build-windows/: the libraries from Debian's sources (kept in
# ~/.cache/tamberlo-windows, see scripts/windows-libraries.sh), the
# programs, the unit tests, the Wine harness's and the saver's probes, and
# the package: build-windows/Tamberlo-VERSION-setup.exe and -windows-x64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${JOBS:-8}

scripts/deps.sh windows
libraries=$(scripts/windows-libraries.sh)

cmake -S tests/wine/probe -B build-windows/wine-probe -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake --build build-windows/wine-probe -j"$jobs"
cmake -S tests/wine/system_command -B build-windows/wine-system-command -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake --build build-windows/wine-system-command -j"$jobs"
cmake -S tests/wine/saver_probe -B build-windows/saver-probe -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake --build build-windows/saver-probe -j"$jobs"

cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DTAMBERLO_WINDOWS_LIBRARIES="$libraries" -DTAMBERLO_BENCH=OFF >/dev/null
cmake --build build-windows -j"$jobs"
