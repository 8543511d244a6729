#!/usr/bin/env bash
# Installs everything the project needs from Debian 12's packages, and never removes one: when apt
# would remove a package to install them, it stops first and names it. With --check it only says
# what it would install, changing no package.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/image-libraries.sh

packages=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source            # JUCE 7.0.5 with its CMake config and the VST3 SDK
    libfreetype-dev libfontconfig1-dev libasound2-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcli11-dev                   # the tools' command lines
    nlohmann-json3-dev             # a strict JSON parser for the tests
    python3-jsonschema             # the link's documents checked against docs/schema
    xvfb xauth x11-utils fonts-wqy-microhei
    clang-14 libclang-rt-14-dev    # the fuzz targets
    locales                        # a comma locale for the tests (de_DE.UTF-8)
    ardour                         # a real DAW hosting the plug-in in the tests
    # FluidSynth, for the accuracy study's singers and voices, is built against JACK: its headers
    # from JACK 2, Debian's default (apt would otherwise take JACK 1's and remove JACK 2 and the
    # programs that use it), or JACK 1's where that is what the machine has.
    'libjack-jackd2-dev|libjack-dev' libfluidsynth-dev fluid-soundfont-gm
)

if [ "${1:-}" = --check ]; then
    plan_packages "${packages[@]}"
    echo "to install: ${wanted[*]:-nothing}; nothing to remove"
    exit 0
fi
install_packages "${packages[@]}"

if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "de_DE.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
fi

# libpng and libjpeg, position-independent, for linking into the Linux module.
build_image_libraries "$PWD/build-linux-deps" -DCMAKE_POSITION_INDEPENDENT_CODE=ON
