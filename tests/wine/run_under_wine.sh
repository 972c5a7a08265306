#!/bin/bash
# Runs a Windows test program under Wine: CMake's cross-compiling emulator
# for the Windows tree's tests. The prefix is $WINEPREFIX, else wineprefix
# in the Windows tree; the first test to need it makes it, the others wait.
# GL tests need $DISPLAY (scripts/test.sh runs them on an Xvfb of their own).
set -euo pipefail
build=$(cd "$(dirname "$0")/../.." && pwd)/build-windows
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/made" ]; then
        wineboot -i >/dev/null 2>&1
        touch "$WINEPREFIX/made"
    fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
