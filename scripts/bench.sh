#!/bin/bash
# Installs what is missing, builds for speed and measures everything the
# README's performance table lists, at 1920 x 1080 on Mesa's software GL:
# frames, allocations, start-up, snapshot and pure parts offscreen against
# their floors; the share of a frame's CPU spent in our own code (perf);
# and, on a private Xvfb, the real program's pacing and CPU for 30 seconds
# at 4, 24 and 94 reflections, its start and F1, and its frame intervals
# around P; and each pass of a designed frame.
# Takes about fifteen minutes.
# Everything goes to the terminal and to build-bench/report/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/deps.sh test
missing=()
command -v perf >/dev/null 2>&1 || missing+=(linux-perf)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
    { $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } ||
        echo "bench: ${missing[*]} could not be installed; the figures that need them will be missing"
fi

build=build-bench
report=$build/report
cmake -S . -B $build -DCMAKE_BUILD_TYPE=Release -DTAMBERLO_TESTS=OFF -DTAMBERLO_BENCH=ON >/dev/null
cmake --build $build -j"$(nproc)" --target tamberlo tamberlo-bench tamberlo-frame-profile tamberlo-pacing \
    tamberlo-f1-latency tamberlo-snapshot-stall tamberlo-pass-costs tamberlo-present-cost tamberlo-saver-end \
    tamberlo-cpu-bench
rm -rf $report
mkdir -p $report
export XVFB_SCREEN=1920x1080x24

# The machine may be shared: its load is part of every figure.
echo "RESULT machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start" |
    tee $report/machine.txt

echo "== frames, allocations, start-up, snapshot, pure parts (offscreen)"
$build/bench/tamberlo-bench --benchmark_color=false | tee $report/bench.txt

echo "== the CPU renderer: frames on one core and all, floors, scaling, Highway, llvmpipe at the same moments"
$build/bench/tamberlo-cpu-bench --benchmark_color=false | tee $report/cpu-bench.txt

echo "== CPU of a frame in our own code (perf; our code is the executable, GL, GLU and libc are libraries)"
own() {
    local name=$1 data=$report/perf-$1.data fifo
    shift
    fifo=$(mktemp -d)
    mkfifo "$fifo/ctl" "$fifo/ack"
    if ! perf record -q -e cpu-clock -F 4000 -D -1 --control "fifo:$fifo/ctl,$fifo/ack" -o "$data" -- \
        $build/bench/tamberlo-frame-profile "$@" --frames 240 --control "$fifo/ctl" "$fifo/ack" \
        >"$report/profile-$name.txt" 2>/dev/null; then
        echo "RESULT own-code $name: perf could not record here"
        rm -rf "$fifo"
        return
    fi
    rm -rf "$fifo"
    perf report -i "$data" -n --sort comm,dso --stdio 2>/dev/null | grep -E '^ +[0-9.]+%' >"$report/perf-$name.txt" || true
    # Columns: share, samples, thread name, object file (which may hold
    # spaces). Shares are counted from the samples, not the rounded column.
    awk -v name="$name" -v timing="$(cat "$report/profile-$name.txt")" '
        { samples = $2; comm = $3; dso = $4; for (i = 5; i <= NF; ++i) dso = dso " " $i
          all += samples
          if (dso == "tamberlo-frame-profile") mine += samples
          if (comm == "tamberlo-frame-") main += samples }
        END { split(timing, t, " "); wall = t[3]; cpu = t[6]; own = all > 0 ? 100 * mine / all : 0
              if (own == 0) { printf "RESULT own-code %s: no sample of ours among those of the frame'\''s %.1f ms of CPU (all threads; under 0.001%%)\n", name, cpu; exit }
              printf "RESULT own-code %s: %.4f%% of the frame'\''s CPU (%.1f ms, all threads), %.2f%% of the drawing thread'\''s, %.4f ms a frame = %.3f%% of the %.2f ms frame\n",
                     name, own, cpu, (main > 0 ? 100 * mine / main : 0), own / 100 * cpu, own / 100 * cpu / wall * 100, wall }' \
        "$report/perf-$name.txt"
}
{
    own mirrored-4 --reflections 4
    own mirrored-24 --reflections 24
    own mirrored-94 --reflections 94
    own fly-through --fly-through
} | tee $report/own-code.txt

echo "== pacing: the real program for 30 s on Xvfb at 1920 x 1080"
{
    for n in 4 24 94; do
        scripts/with-xvfb.sh $build/bench/tamberlo-pacing --reflections $n --seconds 30
    done
    scripts/with-xvfb.sh $build/bench/tamberlo-pacing --as-shipped --seconds 30
} | tee $report/pacing.txt

echo "== start and F1 of the real program on Xvfb at 1920 x 1080, watched from outside"
scripts/with-xvfb.sh $build/bench/tamberlo-f1-latency $build/tamberlo 6 | tee $report/f1.txt
if command -v openbox >/dev/null 2>&1; then
    echo "-- the same under a window manager (openbox)"
    scripts/with-xvfb.sh bash -c 'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$0" "$1" 6; kill $wm' \
        $build/bench/tamberlo-f1-latency $build/tamberlo | sed 's/^RESULT /RESULT openbox: /' | tee -a $report/f1.txt
fi

echo "== the picture around P: every buffer swap of the real program on Xvfb at 1920 x 1080, seen from outside"
scripts/with-xvfb.sh $build/bench/tamberlo-snapshot-stall $build/tamberlo 6 | tee $report/snapshot-stall.txt

echo "== a change of the user's picture on one processor: 12-megapixel JPEG, request to first frame"
{
    $build/bench/tamberlo-picture-change --size 1920x1080
    $build/bench/tamberlo-picture-change --size 960x540
} | tee $report/picture-change.txt

echo "== how soon the real program ends as a display mode, on Xvfb, watched from outside"
scripts/with-xvfb.sh $build/bench/tamberlo-saver-end $build/tamberlo 10 | tee $report/saver-end.txt

echo "== each pass of a designed frame (offscreen; one llvmpipe thread, then as many as it takes)"
{
    LP_NUM_THREADS=1 $build/bench/tamberlo-pass-costs
    $build/bench/tamberlo-pass-costs --reflections 24
} | tee $report/passes.txt

echo "== showing a frame drawn without GL: X11 (XShm) on Xvfb, Wayland (wl_shm) on a headless sway"
{
    scripts/with-xvfb.sh bash -c '"$0" --server-pid "$XVFB_PID"' $build/bench/tamberlo-present-cost
    scripts/with-sway.sh bash -c '"$0" --server-pid "$SWAY_PID"' $build/bench/tamberlo-present-cost
} | tee $report/present.txt

{
    echo
    echo "== Summary"
    sed -n '/^| Figure/,/^$/p' $report/bench.txt
    grep -h '^RESULT' $report/machine.txt $report/own-code.txt $report/pacing.txt $report/f1.txt \
        $report/snapshot-stall.txt $report/picture-change.txt $report/saver-end.txt $report/passes.txt | sed 's/^RESULT /- /'
} | tee $report/summary.md
echo "bench: everything is in $root/$report"
