#!/bin/bash
# Builds the libraries the Windows build links, statically with mingw-w64,
# from Debian's own source packages (Debian's patches applied) of the
# versions the Linux build uses. Each goes into a prefix of its own,
# ~/.cache/tamberlo-windows/<source>-<version>/ (TAMBERLO_WINDOWS_CACHE
# elsewhere), built once and kept: a second run only checks the stamps.
# Prints the prefixes, separated by ';', for TAMBERLO_WINDOWS_LIBRARIES.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${TAMBERLO_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tamberlo-windows}
jobs=${JOBS:-8}
host=x86_64-w64-mingw32
mkdir -p "$cache"
exec 3>&1 1>&2
# One run at a time builds into the cache; the others wait and find it made.
exec 9>"$cache/lock"
flock 9

# The machine's own archive, as source: its deb lines become deb-src in a
# list of our own, so that its own lists stay as they are.
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$cache/apt/sources"
    -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)")
source_lists() {
    rm -rf "$cache/apt/sources"
    mkdir -p "$cache/apt/sources" "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$cache/apt/sources/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] || continue
        sed -nE 's/^deb(\s)/deb-src\1/p' "$file" >"$cache/apt/sources/$(basename "$file")"
    done
    apt-get "${apt_options[@]}" -qq update
}

lists_fetched=
fetch_lists() {
    [ -n "$lists_fetched" ] && return
    source_lists
    lists_fetched=1
}

# The version of source package name that the archive serves for the
# installed one: that one where it is still served, else (the machine was
# set up from an older snapshot) the newest of the same upstream release.
served_version() {
    local name=$1 version=$2 served newest
    fetch_lists
    served=$(apt-cache "${apt_options[@]}" showsrc "$name" | sed -n 's/^Version: //p' | sort -V)
    if grep -qxF "$version" <<<"$served"; then
        echo "$version"
        return
    fi
    newest=$(grep -F "${version%-*}-" <<<"$served" | tail -1)
    [ -n "$newest" ] || { echo "the archive serves no $name ${version%-*}" >&2; exit 1; }
    echo "$name: the archive no longer serves $version (installed); building $newest" >&2
    echo "$newest"
}

compiler_id=$("$host-g++-posix" --version | head -1)
prefixes=()

# library BINARY-PACKAGE BUILD-FUNCTION: the source package behind the
# Linux build's package, fetched, unpacked and built unless its prefix is
# there for this compiler. The function runs in the unpacked source with the
# prefix as its argument, $upstream set.
library() {
    local name installed version
    read -r name installed < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1")
    local substitute="$cache/$name-${installed//:/_}.served"
    version=$installed
    [ -f "$substitute" ] && version=$(cat "$substitute")
    local dir="$cache/$name-${version//:/_}"
    if [ ! -f "$dir/built" ] || [ "$(cat "$dir/built")" != "$compiler_id" ]; then
        version=$(served_version "$name" "$installed")
        dir="$cache/$name-${version//:/_}"
        [ "$version" = "$installed" ] || echo "$version" >"$substitute"
    fi
    prefixes+=("$dir/prefix")
    if [ -f "$dir/built" ] && [ "$(cat "$dir/built")" = "$compiler_id" ]; then
        return
    fi
    echo "== $name $version for Windows"
    rm -rf "$dir"
    mkdir -p "$dir/work"
    upstream=${version#*:}
    upstream=${upstream%-*}
    if ! (cd "$dir/work" && apt-get "${apt_options[@]}" -qq source --download-only "$name=$version" &&
        dpkg-source -x --no-check ./*.dsc src && cd src && "$2" "$dir/prefix") >"$dir/build.log" 2>&1; then
        tail -n 40 "$dir/build.log"
        echo "building $name failed; the whole log is $dir/build.log" >&2
        exit 1
    fi
    rm -rf "$dir/work"
    echo "$compiler_id" >"$dir/built"
}

cmake_library() {
    local prefix=$1
    shift
    cmake -S . -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@"
    cmake --build build -j"$jobs"
    cmake --install build
}

jpeg() {
    cmake_library "$1" -DENABLE_SHARED=OFF -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
}
png() {
    cmake_library "$1" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_USE_STATIC_LIBS=ON
}
# On mingw's zlib, as Debian's is on the system's: its own copy of inflate
# would clash with zlib's in the program.
freetype() {
    cmake_library "$1" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_USE_STATIC_LIBS=ON
}
highway() {
    cmake_library "$1" -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_CONTRIB=OFF -DBUILD_TESTING=OFF
}
googletest() {
    cmake_library "$1" -DBUILD_GMOCK=ON
}
# The version Debian gives it in place of git's.
benchmark() {
    cmake_library "$1" -DGIT_VERSION="$upstream" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON
}
# Autotools, as Debian builds it; the source package carries no configure.
exif() {
    autoreconf -fi
    ./configure --host=$host CC=$host-gcc-posix --prefix="$1" --disable-shared --enable-static \
        --disable-nls --disable-docs
    make -j"$jobs" -C libexif
    make -C libexif install
    make install-pkgconfigDATA
}

library libjpeg62-turbo-dev jpeg
library libpng-dev png
library libfreetype-dev freetype
library libhwy-dev highway
library libgtest-dev googletest
library libbenchmark-dev benchmark
library libexif-dev exif

(IFS=';'; echo "${prefixes[*]}") >&3
