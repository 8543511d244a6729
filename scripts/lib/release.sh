# Sourced by scripts/package.sh and the package checks: what a release is made from, and the
# archives that hold it byte for byte the same wherever they are made.
#
# A release is made from a committed tree: a git checkout with nothing changed or added, or the
# release's own source archive unpacked. That archive is the Corresponding Source of the binaries:
# the tree as committed, third-party/ with the source of the third-party code compiled into them,
# exactly as compiled, and SOURCES.txt, which records the commit, its time (the date of every file
# of the release) and the versions of the Debian packages that made it. Unpacked, it makes the
# release again: the commit and its time come from SOURCES.txt, and this machine's third-party
# sources and packages must be the ones it records.
#
# Needs $version and scripts/lib/image-libraries.sh.

# The Debian packages whose code is compiled into the binaries, or that make them and their
# archives: the same versions give the same bytes.
release_packages=(
    juce-modules-source libcli11-dev
    g++-12 libstdc++-12-dev libc6-dev binutils zlib1g-dev libfreetype-dev
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev binutils-mingw-w64-x86-64
    cmake ninja-build nsis dpkg-dev help2man python3-markdown gzip xz-utils tar
)
# JUCE's modules the binaries are compiled from (the ones CMakeLists.txt and tools/ link, with
# the modules they depend on), and its CMake scripts.
juce_modules=(juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
              juce_audio_basics juce_audio_formats juce_audio_processors juce_audio_plugin_client)
juce_cmake_config=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5

# "git" in a git checkout of the whole project, "release" in an unpacked source archive.
source_kind() {
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
        echo git
    elif [ -f SOURCES.txt ] && [ -d third-party ]; then
        echo release
    else
        echo "error: $PWD is neither a git checkout of Velmora nor its unpacked source archive" >&2
        return 1
    fi
}

# recorded FIELD: a field of the unpacked archive's SOURCES.txt ("commit", "commit time").
recorded() {
    sed -n "s/^$1: \([^ ]*\).*/\1/p" SOURCES.txt
}

release_commit() {
    if [ "$(source_kind)" = git ]; then git rev-parse HEAD; else recorded commit; fi
}

# The commit's time, in seconds since 1970: the date of every file of the release.
release_time() {
    if [ "$(source_kind)" = git ]; then git log -1 --format=%ct; else recorded "commit time"; fi
}

# Stops when the checkout holds anything the commit does not: a release is made from what is
# committed, or its source archive would not be the source of its binaries.
require_committed_sources() {
    [ "$(source_kind)" = git ] || return 0
    local changes
    changes=$(git status --porcelain --untracked-files=all)
    if [ -n "$changes" ]; then
        echo "error: the checkout differs from its last commit; commit or remove these first:" >&2
        echo "$changes" | head -n 20 >&2
        exit 1
    fi
}

# The project's own files, NUL-separated: what git tracks, or in an unpacked archive every file
# that .gitignore does not ignore (read by git itself, with an empty repository of its own).
project_files() {
    if [ "$(source_kind)" = git ]; then
        git ls-files -z
    else
        local index
        index=$(mktemp -d)
        git init -q "$index"
        git --git-dir="$index/.git" --work-tree=. -c core.excludesFile=/dev/null \
            ls-files -z --others --exclude-standard -- . ':!third-party' ':!SOURCES.txt'
        rm -rf "$index"
    fi
}

# The versions of the Debian packages the release is made with, one "package version" a line.
package_versions() {
    dpkg-query -W -f='${Package} ${Version}\n' "${release_packages[@]}"
}

# third_party_sources DIR: the source of the third-party code in the binaries, as compiled: JUCE's
# modules (with the VST3 SDK) and CMake scripts, CLI11's headers, and Debian's source packages of
# libpng and libjpeg-turbo, as scripts/setup.sh and scripts/setup-windows.sh built them.
third_party_sources() {
    local dir=$1 deps package dsc
    for deps in build-linux-deps build-windows-deps; do
        if [ "$(cat "$deps/.complete" 2>/dev/null)" != "$image_libraries_stamp" ]; then
            echo "error: $deps/ was not built from ${image_library_sources[*]}; run scripts/setup.sh and scripts/setup-windows.sh" >&2
            return 1
        fi
    done
    mkdir -p "$dir/juce/modules" "$dir/CLI11" "$dir/debian-sources"
    for module in "${juce_modules[@]}"; do
        cp -r "/usr/share/juce/modules/$module" "$dir/juce/modules/"
    done
    cp -r "$juce_cmake_config" "$dir/juce/cmake"
    cp -r /usr/include/CLI "$dir/CLI11/"
    for package in "${image_library_sources[@]}"; do
        dsc=$(source_package_dsc "$package")
        cp "build-linux-deps/src/$dsc" "$dir/debian-sources/"
        sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "build-linux-deps/src/$dsc" |
            xargs -I{} cp "build-linux-deps/src/{}" "$dir/debian-sources/"
    done
}

# SOURCES.txt of this release, on standard output.
sources_record() {
    local time
    time=$(release_time)
    cat <<EOF
Velmora $version: what its release was made from

commit: $(release_commit)
commit time: $time ($(date -u -d "@$time" '+%Y-%m-%d %H:%M:%S UTC'))

Every file of the release is dated at the commit's time. scripts/package.sh, run in this folder
after scripts/build.sh and scripts/build-windows.sh, makes the release again, the same bytes on a
Debian 12 machine with the same package versions (listed below).

third-party/ holds the source of the third-party code compiled into the binaries, exactly as it
was compiled:
  juce/            the JUCE modules compiled in, the VST3 SDK among them, and JUCE's CMake
                   scripts: Debian's juce-modules-source (version below)
  CLI11/           CLI11's headers: Debian's libcli11-dev (version below)
  debian-sources/  Debian's source packages ${image_library_sources[*]},
                   which scripts/setup.sh and scripts/setup-windows.sh build from here

The Windows module also links zlib from Debian's libz-mingw-w64-dev, and the compilers' runtime
libraries (the GPL's System Libraries); Debian keeps the source of every version of its packages
at https://snapshot.debian.org/.

Debian packages the release was made with:
$(package_versions | sed 's/^/  /')
EOF
}

# Every file of DIR dated at the release's time.
dated() {
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# A tar archive of DIR's contents (or of the files listed in FILE, with --files-from), sorted,
# dated, owned by root, with permissions that depend only on whether a file is executable, on
# standard output.
sorted_tar() {
    tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --clamp-mtime --owner=0 --group=0 --numeric-owner \
        --mode='u=rwX,go=rX' --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
        --format=posix -cf - "$@"
}

# source_archive OUT WORK: velmora-VERSION.tar.gz in OUT, made in the folder WORK. In an unpacked
# archive, this machine's third-party sources and package versions must be the recorded ones.
source_archive() {
    local out=$1 name="velmora-$version"
    local tree="$2/$name"
    mkdir -p "$tree"
    project_files | xargs -0 cp --parents -t "$tree"
    third_party_sources "$tree/third-party"
    sources_record > "$tree/SOURCES.txt"
    if [ "$(source_kind)" = release ]; then
        if ! diff -r third-party "$tree/third-party" >/dev/null; then
            echo "error: this machine's third-party sources differ from the ones this release was made with:" >&2
            diff -rq third-party "$tree/third-party" | head -n 20 >&2
            return 1
        fi
        if ! diff SOURCES.txt "$tree/SOURCES.txt" >&2; then
            echo "error: this machine differs from the one this release was made on (above: < recorded, > here)" >&2
            return 1
        fi
    fi
    dated "$tree"
    (cd "$2" && sorted_tar "$name" | gzip -9n > "$out/$name.tar.gz")
}
