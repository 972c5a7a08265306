#!/bin/bash
# Installs what is missing, builds the kaleidoscope and starts it on the
# user's display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DTAMBERLO_TESTS=OFF -DTAMBERLO_BENCH=OFF >/dev/null
cmake --build build-run -j"$(nproc)" --target tamberlo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "tamberlo: no display to show the kaleidoscope on (neither DISPLAY nor WAYLAND_DISPLAY is set)" >&2
    exit 1
fi
exec build-run/tamberlo
