#!/bin/bash
# Runs a command with DISPLAY pointing at a private Xvfb with its own
# authorisation cookie; the server goes when the command ends (or when this
# script is killed). Xvfb picks a free display number itself, so any number
# of these can start side by side.
set -euo pipefail

screen="${XVFB_SCREEN:-1280x800x24}"
# A second X screen beside the first, for tests of a display with two.
second_screen=()
if [ -n "${XVFB_SCREEN_1:-}" ]; then second_screen=(-screen 1 "$XVFB_SCREEN_1"); fi
# More of the server's own options, split at spaces: "-extension GLX" makes
# a server without GL, as many VNC and remote-desktop servers are.
read -r -a server_options <<<"${XVFB_OPTIONS:-}"
workdir=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 143' TERM

# The server takes every cookie in its file whatever display it is filed
# under; the client's copy is filed under the number the server picks.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$workdir/server-auth"
xauth -q -f "$workdir/server-auth" add :0 . "$cookie"
# -noreset: when its last client goes, a server resets itself and turns
# away whoever connects meanwhile, such as the next test.
# --pdeathsig: a killed script leaves no server behind.
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 "$screen" "${second_screen[@]}" "${server_options[@]}" -auth "$workdir/server-auth" -nolisten tcp -noreset \
    3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
server_pid=$!
# The number, a line, arrives once the server accepts connections.
for _ in $(seq 600); do
    if [ "$(wc -l <"$workdir/display")" -ge 1 ] || ! kill -0 "$server_pid" 2>/dev/null; then break; fi
    sleep 0.05
done
number=$(head -1 "$workdir/display")
if [ -z "$number" ] || ! kill -0 "$server_pid" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi
export XAUTHORITY="$workdir/Xauthority"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
export DISPLAY=":$number"
# For benchmarks that take the server's own CPU.
export XVFB_PID=$server_pid
# In the foreground: a command run in the background would start with
# SIGINT ignored, and so would every program it runs.
status=0
"$@" || status=$?
exit "$status"
