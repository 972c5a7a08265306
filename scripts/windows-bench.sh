#!/bin/bash
# The Windows build beside the Linux one on this machine: the CPU
# renderer's frames (tamberlo-cpu-frames) natively and under Wine, twice
# each, in turns; then the real program's pacing for 30 s, as shipped, on
# an Xvfb of 1920 x 1080, natively and under Wine. Both trees build for
# speed (build-bench, build-windows-bench); everything goes to the terminal
# and to build-windows-bench/report/. Takes about four minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-8}

scripts/deps.sh test
libraries=$(scripts/windows-libraries.sh)
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTAMBERLO_TESTS=OFF -DTAMBERLO_BENCH=ON >/dev/null
cmake --build build-bench -j"$jobs" --target tamberlo-cpu-frames tamberlo-pacing >/dev/null
cmake -S . -B build-windows-bench -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DTAMBERLO_WINDOWS_LIBRARIES="$libraries" -DTAMBERLO_TESTS=OFF \
    -DTAMBERLO_BENCH=ON >/dev/null
cmake --build build-windows-bench -j"$jobs" --target tamberlo-cpu-frames tamberlo-pacing >/dev/null

report=build-windows-bench/report
rm -rf $report
mkdir -p $report
export WINEPREFIX="$root/$report/wineprefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineboot -i >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT

echo "RESULT machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start" |
    tee $report/machine.txt
for round in 1 2; do
    echo "== CPU frames, Linux, round $round"
    build-bench/bench/tamberlo-cpu-frames --benchmark_color=false | tee $report/cpu-frames-linux-$round.txt
    echo "== CPU frames, Windows build under Wine, round $round"
    wine build-windows-bench/bench/tamberlo-cpu-frames.exe --benchmark_color=false |
        tee $report/cpu-frames-wine-$round.txt
done

export XVFB_SCREEN=1920x1080x24
echo "== pacing as shipped, 30 s, Linux"
scripts/with-xvfb.sh build-bench/bench/tamberlo-pacing --as-shipped --seconds 30 | tee $report/pacing-linux.txt
echo "== pacing as shipped, 30 s, Windows build under Wine"
# A server started away from any display would keep the next program's
# windows off it.
wineserver -k 2>/dev/null || true
wineserver -w
scripts/with-xvfb.sh wine build-windows-bench/bench/tamberlo-pacing.exe --as-shipped --seconds 30 |
    tee $report/pacing-wine.txt
echo "RESULT machine: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end" | tee -a $report/machine.txt
