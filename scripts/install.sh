#!/bin/bash
# Builds the Debian package and installs it with apt, which brings what it
# needs; `apt remove tamberlo` takes it all away again. Run as a user (it
# calls sudo for apt), or by one through sudo, it then adds Tamberlo to that
# user's XScreenSaver.
# JOBS: the build's parallel jobs (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
build=$source/build-package

scripts/deps.sh package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTAMBERLO_TESTS=OFF -DTAMBERLO_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}"
rm -f "$build"/tamberlo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/tamberlo_*.deb)

sudo=
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
# --reinstall: a rebuild of the same version goes in too.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall -o DPkg::Lock::Timeout=120 "$package"

echo "Installed $(basename "$package"); 'sudo apt remove tamberlo' removes it."
if [ -n "$sudo" ]; then
    tamberlo-xscreensaver-add
elif [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    # sudo ./scripts/install.sh: the user who called sudo.
    runuser -u "$SUDO_USER" -- env HOME="$(getent passwd "$SUDO_USER" | cut -d: -f6)" tamberlo-xscreensaver-add
else
    echo "To add it to a user's XScreenSaver, run tamberlo-xscreensaver-add as that user."
fi
