#!/usr/bin/env bash
# Installs the cross tools and builds, into build-windows/, the Windows x64 module
# Velmora.vst3, the Windows programs of the host and render tools, and the unit tests as a
# Windows program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-windows.sh
source scripts/lib/builds.sh
# JUCE's CMake config sits in the Linux multiarch folder, which a Windows target does not search.
juce_dir="$(dirname "$(dpkg -L juce-modules-source | grep -m 1 '/JUCEConfig.cmake$')")"
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake \
    -DJUCE_DIR="$juce_dir" -DVELMORA_BUILD_TESTS=ON "$@"
cmake --build build-windows --parallel "$(nproc)" --target Velmora_VST3 velmora_host velmora_render velmora_unit_tests
mark_build_current build-windows
