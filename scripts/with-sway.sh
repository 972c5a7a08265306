#!/bin/bash
# Runs a command as a client of a private sway on wlroots' headless back end
# (software rendering), WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAY_PID set for
# it; sway goes when the command ends. As root, sway runs as nobody (it
# refuses root). The output's size: SWAY_OUTPUT (default 1920x1080).
set -euo pipefail
runtime=$(mktemp -d)
sway_pid=
cleanup() {
    if [ -n "$sway_pid" ]; then kill "$sway_pid" 2>/dev/null || true; wait "$sway_pid" 2>/dev/null || true; fi
    rm -rf "$runtime"
}
trap cleanup EXIT
echo "output HEADLESS-1 resolution ${SWAY_OUTPUT:-1920x1080}" >"$runtime/config"
as=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$runtime" "$runtime/config"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
chmod 700 "$runtime"
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as[@]}" sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!
for _ in $(seq 300); do
    if [ -S "$runtime/wayland-1" ] || ! kill -0 "$sway_pid" 2>/dev/null; then break; fi
    sleep 0.05
done
if ! [ -S "$runtime/wayland-1" ]; then
    echo "with-sway: sway did not start:" >&2
    cat "$runtime/sway.log" >&2
    exit 1
fi
export WAYLAND_DISPLAY=wayland-1 XDG_RUNTIME_DIR="$runtime" SWAY_PID=$sway_pid
unset DISPLAY SDL_VIDEODRIVER
status=0
"$@" || status=$?
exit "$status"
