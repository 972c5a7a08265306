#!/bin/bash
# Installs the Debian packages that are missing for running (run), for the
# Debian package (package: scripts/install.sh), for the
# Windows build (windows: scripts/windows.sh) or for building and testing
# everything (test). Needs root, as apt-get does.
set -euo pipefail

run_packages=(
    cmake g++ make pkg-config
    libsdl2-dev libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
    libjpeg62-turbo-dev libpng-dev zlib1g-dev
    libfreetype-dev libfontconfig-dev libx11-dev libxss-dev libwayland-dev fonts-dejavu-core fonts-comic-neue
    libhwy-dev libexif-dev
)
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev libturbojpeg0-dev libxtst-dev libxfixes-dev
    xvfb xauth xdotool clang libclang-rt-14-dev libxdamage-dev
    dpkg-dev groff-base man-db bsdextrautils openbox x11-xserver-utils x11-utils lintian libxml2-utils
    sway grim wtype ffmpeg xscreensaver xsecurelock xserver-xephyr dbus-daemon libdbus-1-dev stress-ng procps
    at-spi2-core gir1.2-atspi-2.0 python3-gi
)
# The cross compilers, what builds Debian's sources of the libraries
# (scripts/windows-libraries.sh: the Linux ones above give the versions),
# the installer's maker, and Wine to run it all.
windows_packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    libz-mingw-w64-dev nasm ninja-build dpkg-dev autoconf automake libtool autopoint
    libgtest-dev libbenchmark-dev libexif-dev
    nsis unzip wine wine64 xvfb xauth xdotool
)

packages=("${run_packages[@]}")
case "${1:-run}" in
package) packages+=(dpkg-dev) ;;  # scripts/install.sh: cpack's library scan
test) packages+=("${test_packages[@]}" "${windows_packages[@]}") ;;
windows) packages+=("${windows_packages[@]}") ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [ "$status" != "install ok installed" ]; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
sudo=
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
