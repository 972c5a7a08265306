#!/bin/bash
# Runs a command with DISPLAY pointing at a private Xvfb on a free display
# number, with its own authorisation cookie; the server goes when it ends.
set -euo pipefail

screen="${XVFB_SCREEN:-1280x800x24}"
workdir=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$workdir"
}
trap cleanup EXIT

export XAUTHORITY="$workdir/Xauthority"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
for number in $(seq 91 199); do
    if [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; then
        continue
    fi
    : > "$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
    # -noreset: when its last client goes, a server resets itself and turns
    # away whoever connects meanwhile, such as the next test.
    Xvfb ":$number" -screen 0 "$screen" -auth "$XAUTHORITY" -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 50); do
        if [ -S "/tmp/.X11-unix/X$number" ] || ! kill -0 "$server_pid" 2>/dev/null; then break; fi
        sleep 0.1
    done
    if kill -0 "$server_pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$number" ]; then
        export DISPLAY=":$number"
        "$@"
        exit $?
    fi
    wait "$server_pid" 2>/dev/null || true
    server_pid=
done
echo "with-xvfb: no free display number for Xvfb" >&2
exit 1
