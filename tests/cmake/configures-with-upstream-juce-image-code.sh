#!/usr/bin/env bash
# configures-with-upstream-juce-image-code.sh SOURCE_DIR WORK_DIR
# The tree configures with a JUCE that compiles its own image code, as upstream JUCE (JUCE 8
# too) does: its CMake package defines no pkgconfig_JUCE_IMG_LINUX_DEPS, the target through
# which Debian's JUCE takes libpng and libjpeg from the system. Debian's package stands in for
# it, copied into WORK_DIR with that target taken out.
set -euo pipefail
source_dir=$1 work=$2
config=$(ls /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake | head -n 1)
juce=$(dirname "$config")
rm -rf "$work"
mkdir -p "$work/juce"
cp "$juce"/* "$work/juce/"
sed -i '/JUCE_IMG_LINUX_DEPS/d' "$work/juce/JUCEUtils.cmake"
sed -i "s#$juce/#$work/juce/#g" "$work/juce/JUCEConfig.cmake"
if grep -q JUCE_IMG_LINUX_DEPS "$work"/juce/*.cmake || grep -q "$juce/" "$work/juce/JUCEConfig.cmake"; then
    echo "error: the copy of $juce still defines or reads the system image libraries' target" >&2
    exit 1
fi
if ! cmake -S "$source_dir" -B "$work/build" -G Ninja -DJUCE_DIR="$work/juce" -DVELMORA_BUILD_TESTS=OFF \
        >"$work/configure.log" 2>&1; then
    cat "$work/configure.log" >&2
    echo "error: the tree does not configure with a JUCE that has no pkgconfig_JUCE_IMG_LINUX_DEPS" >&2
    exit 1
fi
echo "configured with a JUCE that has no pkgconfig_JUCE_IMG_LINUX_DEPS"
