#!/bin/bash
# CPU-seconds per second of Tamberlo and of XScreenSaver's gleidescope, the
# program users compare it with, each full screen on the display in DISPLAY
# (scripts/bench.sh gives it a private Xvfb at 1920 x 1080), one after the
# other, three rounds interleaved; medians and their ratio. Tamberlo is the
# real program as shipped, measured from 12 s on, once its switch to the
# mirrored display is done; the peer from 6 s on. Both over 30 s, all
# threads, from /proc.
# Options for Tamberlo follow the rounds (--renderer gl measures it drawn
# with GL, as it was before the CPU renderer).
#   usage: side_by_side.sh TAMBERLO-BINARY [ROUNDS [TAMBERLO-OPTION...]]
set -euo pipefail
tamberlo=$1
rounds=${2:-3}
shift $(($# < 2 ? $# : 2))
options=("$@")
size=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ && !done { split($2, s, "x"); print s[1] " x " s[2]; done = 1 }' || true)
peer=/usr/libexec/xscreensaver/gleidescope
tck=$(getconf CLK_TCK)

cpu_of() { awk -v t="$tck" '{ print ($14 + $15) / t }' "/proc/$1/stat"; }

# name, seconds to wait, command...: CPU-seconds per second over 30 s.
measure() {
    local wait=$1 pid c0 c1 t0 t1
    shift
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep "$wait"
    c0=$(cpu_of $pid)
    t0=$(date +%s.%N)
    sleep 30
    c1=$(cpu_of $pid)
    t1=$(date +%s.%N)
    awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" >>"$rss_file"
    kill $pid
    wait $pid 2>/dev/null || true
    awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" 'BEGIN { print (b - a) / (e - s) }'
}

rss_file=$(mktemp)
trap 'rm -f "$rss_file"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

if [ ! -x "$peer" ]; then
    echo "RESULT side by side: $peer is missing (Debian's xscreensaver-gl)"
    exit 0
fi
ours=() theirs=()
for ((r = 1; r <= rounds; ++r)); do
    ours+=("$(measure 12 "$tamberlo" "${options[@]}")")
    ours_rss=$(tail -1 "$rss_file")
    theirs+=("$(measure 6 "$peer" -root)")
    printf 'round %d: tamberlo %.2f, gleidescope %.2f CPU-s/s; resident tamberlo %d MB, gleidescope %d MB\n' "$r" \
        "${ours[-1]}" "${theirs[-1]}" $((ours_rss / 1024)) $(($(tail -1 "$rss_file") / 1024))
done
a=$(printf '%s\n' "${ours[@]}" | median)
b=$(printf '%s\n' "${theirs[@]}" | median)
printf 'RESULT side by side, full screen %s: tamberlo%s %.2f CPU-s/s, gleidescope -root %.2f; ratio %.2fx (medians of %d interleaved rounds)\n' \
    "${size:-?}" "${options[*]:+ ${options[*]}}" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')" "$rounds"
