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

source scripts/lib/image-libraries.sh
build_image_libraries "$PWD/build-windows-deps" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/windows/mingw-w64-x86_64.cmake"
