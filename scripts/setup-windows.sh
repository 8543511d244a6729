#!/usr/bin/env bash
# Installs what the Windows x64 cross-build and its checks under Wine need, from Debian 12's
# packages, and builds the Windows static libraries JUCE's image code links (libpng,
# libjpeg-turbo) from Debian's own source packages into build-windows-deps/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/lib/packages.sh

packages=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libz-mingw-w64-dev             # zlib for Windows
    wine wine64                    # runs the Windows module and host tool
    dpkg-dev                       # unpacks source packages
)
install_packages "${packages[@]}"

deps="$PWD/build-windows-deps"
[ -f "$deps/.complete" ] && exit 0

# Source packages need deb-src lines for the same archives as the binary ones.
if ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Version:'; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee /etc/apt/sources.list.d/velmora-deb-src.sources >/dev/null
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/velmora-deb-src.list >/dev/null
    fi
    as_root apt-get update -qq
fi

# The newest version of a source package that the mirror still serves, unpacked into the
# current folder.
fetch_source() {
    local version
    for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rV); do
        apt-get source -qq "$1=$version" >/dev/null 2>&1 && return 0
    done
    echo "cannot fetch the source package $1" >&2
    return 1
}

cross_build() {
    cmake -S "$1" -B "$1/build-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/windows/mingw-w64-x86_64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$deps" -Wno-dev "${@:2}" >/dev/null
    cmake --build "$1/build-windows" --target install >/dev/null
}

rm -rf "$deps" && mkdir -p "$deps/src"
(cd "$deps/src" && fetch_source libpng1.6 && fetch_source libjpeg-turbo)

cross_build "$(ls -d "$deps"/src/libpng1.6-*/)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
jpeg_source="$(ls -d "$deps"/src/libjpeg-turbo-*/)"
cross_build "$jpeg_source" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# JUCE reads libjpeg's internal declarations, which the install leaves out.
cp "$jpeg_source/jpegint.h" "$deps/include/"
touch "$deps/.complete"
