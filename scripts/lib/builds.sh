# Sourced by the scripts that build, ship or check the plug-in: where a build tree keeps its
# bundle and host tool, and whether it was built after the last change to its sources, so that
# nothing is shipped from a build older than the sources. Every build of a whole tree dates
# .built-from-sources in it as its last step (cmake/BuildMarker.cmake), whether a script or a
# person ran `cmake --build --preset NAME`.

# What the plug-in and the tools are built from.
build_sources=(CMakeLists.txt CMakePresets.json cmake plugin link measurement editor tools packaging/debian/changelog)

# A setting of build tree DIR's CMake cache: cache_value DIR NAME.
cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt" 2>/dev/null
}

# The Velmora.vst3 that build tree DIR makes (its build type's artefacts).
bundle_of() {
    echo "$1/Velmora_artefacts/$(cache_value "$1" CMAKE_BUILD_TYPE)/VST3/Velmora.vst3"
}

# The host tool that build tree DIR makes (a Windows program in a Windows build).
host_tool_of() {
    local tool
    tool="$1/tools/host/velmora_host_artefacts/$(cache_value "$1" CMAKE_BUILD_TYPE)/velmora_host"
    [ ! -e "$tool.exe" ] || tool+=.exe
    echo "$tool"
}

# require_build DIR DESCRIPTION COMMAND: stops unless DIR's bundle exists and DIR was built after
# the last change to its sources.
require_build() {
    local dir=$1 description=$2 command=$3 newer
    if [ ! -e "$(bundle_of "$dir")" ] || [ ! -e "$dir/.built-from-sources" ]; then
        echo "error: there is no $description in $dir/; build it first with $command" >&2
        exit 1
    fi
    newer=$(find "${build_sources[@]}" -type f -newer "$dir/.built-from-sources" -print -quit)
    if [ -n "$newer" ]; then
        echo "error: the $description in $dir/ is older than $newer; build it again with $command" >&2
        exit 1
    fi
}

# require_release_build DIR DESCRIPTION COMMAND: as require_build, and stops unless DIR is an
# optimised build without sanitizers or fuzzing, fit to give to users.
require_release_build() {
    require_build "$@"
    local type sanitizer fuzz
    type=$(cache_value "$1" CMAKE_BUILD_TYPE) sanitizer=$(cache_value "$1" VELMORA_SANITIZER) fuzz=$(cache_value "$1" VELMORA_FUZZ)
    case "$type" in Release | RelWithDebInfo) ;; *)
        echo "error: $1/ is a $type build; release only a Release or RelWithDebInfo build (build it with $3)" >&2; exit 1 ;;
    esac
    if [ -n "$sanitizer" ]; then
        echo "error: $1/ is built with the $sanitizer sanitizer; release only a plain build (build it with $3)" >&2; exit 1
    fi
    if [ "$fuzz" = ON ]; then
        echo "error: $1/ is built for fuzzing; release only a plain build (build it with $3)" >&2; exit 1
    fi
}

# strip_for_release FILE...: what users get carries no debugging information.
strip_for_release() {
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$@"
}

project_version() {
    sed -n 's/^project(Velmora VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt
}
