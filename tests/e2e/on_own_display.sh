#!/bin/bash
# Runs one end-to-end test program on an X server of its own, so that tests
# run side by side; listing the tests needs no server.
for argument in "$@"; do
    if [ "$argument" = --gtest_list_tests ]; then exec "$@"; fi
done
exec "$(dirname "$0")/../../scripts/with-xvfb.sh" "$@"
