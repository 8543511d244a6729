# Sourced by the scripts that build, ship or check the plug-in: where the bundles are, and a
# record of which sources a build was last brought up to date with, so that nothing is shipped
# from a build older than the sources.

linux_bundle() {
    find build -type d -name Velmora.vst3 -path '*_artefacts*' 2>/dev/null | head -n 1
}

windows_bundle=build-windows/Velmora_artefacts/Release/VST3/Velmora.vst3

# What the plug-in and the tools are built from.
build_sources=(CMakeLists.txt cmake plugin link measurement editor tools)

# mark_build_current DIR: DIR was just built, successfully, from the sources as they are now.
mark_build_current() {
    touch "$1/.built-from-sources"
}

# require_build DIR FILE DESCRIPTION COMMAND: stops unless FILE exists and DIR was built after
# the last change to its sources.
require_build() {
    local dir=$1 file=$2 description=$3 command=$4 newer
    if [ -z "$file" ] || [ ! -e "$file" ] || [ ! -e "$dir/.built-from-sources" ]; then
        echo "error: there is no $description; build it first with $command" >&2
        exit 1
    fi
    newer=$(find "${build_sources[@]}" -type f -newer "$dir/.built-from-sources" -print -quit)
    if [ -n "$newer" ]; then
        echo "error: the $description in $dir/ is older than $newer; build it again with $command" >&2
        exit 1
    fi
}

# strip_for_release FILE...: what users get carries no debugging information.
strip_for_release() {
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$@"
}

project_version() {
    sed -n 's/^project(Velmora VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt
}
