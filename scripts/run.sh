#!/bin/bash
# Installs what is missing, builds the kaleidoscope and its render tool
# (build-run/tools/tamberlo-render) and starts it on the user's display, in
# the directory it was called from: that is where the snapshots (P) go.
# Arguments go to the program.
set -euo pipefail
here=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DTAMBERLO_TESTS=OFF -DTAMBERLO_BENCH=OFF >/dev/null
cmake --build build-run -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target tamberlo tamberlo-render

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "tamberlo: no display to show the kaleidoscope on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi
cd "$here"
exec "$root/build-run/tamberlo" "$@"
