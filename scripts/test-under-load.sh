#!/bin/bash
# Runs the whole test command (scripts/test.sh) while stress-ng keeps every
# processor busy, as on a loaded machine; stress-ng is started and stopped
# here, not by the suite. With `taskset -c 0,1` in front, the same on two
# processors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
workers=$(nproc)
stress-ng --cpu "$workers" --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT
start=$(date +%s)
status=0
scripts/test.sh || status=$?
echo "test-under-load: scripts/test.sh beside stress-ng --cpu $workers took $(($(date +%s) - start)) s, exit $status"
exit "$status"
