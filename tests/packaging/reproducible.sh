#!/usr/bin/env bash
# The release repeats from its own source: scripts/package.sh run in the release's source archive,
# unpacked in another folder with no git repository and the same builds linked in, gives the same
# bytes in every file of dist/ (the source archive itself included: the tree, third-party/ and
# SOURCES.txt come out the same); the archive records the commit, its time and the versions it was
# made with, the image libraries' pinned sources among them; and no file shipped holds the path
# of the tree it was built in. The run varies what Debian's reprotest varies and packaging could
# feel: the folder's path and its file system (tmpfs, whose block sizes and order of a folder's
# files differ from a disk's), the user (4242 to every program of the run, in a user namespace,
# with a HOME of its own), the umask, the time zone and the locale. As root, or through sudo, for
# the file system. (Building the binaries themselves under these variations is not checked: see
# the README.)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source scripts/lib/image-libraries.sh
source scripts/lib/packages.sh

version=$(project_version)
work=$(mktemp -d)
trap 'as_root umount "$work/elsewhere" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/elsewhere" "$work/home"
as_root mount -t tmpfs -o "size=2G,uid=$(id -u),gid=$(id -g)" tmpfs "$work/elsewhere"
tar -xzf "dist/velmora-$version.tar.gz" -C "$work/elsewhere"
unpacked="$work/elsewhere/velmora-$version"
for tree in build build-windows build-linux-deps build-windows-deps; do
    ln -s "$PWD/$tree" "$unpacked/$tree"
done
# The archive dates its files at the commit's time, which may come after the builds were made
# (a commit made after building): dated back, they are not taken for sources newer than the
# builds, which were made from them. (package.sh dates whatever it ships itself.)
find "$unpacked" -exec touch -h -d @0 {} +

records() { grep -qF -- "$1" "$unpacked/SOURCES.txt" || { echo "SOURCES.txt lacks: $1" >&2; return 1; }; }
records_the_pinned_sources() {
    local package
    for package in "${image_library_sources[@]}"; do
        records "$package" && test -f "$unpacked/third-party/debian-sources/$(source_package_dsc "$package")" || return 1
    done
}
packages_again() {
    (cd "$unpacked" && within 1200 "package.sh in the unpacked source archive" \
        unshare --user --map-user=4242 --map-group=4242 \
        env -i PATH="$PATH" HOME="$work/home" TZ=Pacific/Kiritimati LC_ALL=de_DE.UTF-8 \
        bash -c 'umask 0002 && exec scripts/package.sh' >/dev/null)
}
same_bytes() { diff -r dist "$unpacked/dist"; }

# Every file of dist/, unpacked down to its binaries, their debugging information decompressed
# where it is compressed, into FOLDER.
unpack_release() {
    local folder=$1 file
    mkdir -p "$folder/debs" "$folder/symbols" "$folder/zip" "$folder/source"
    for file in dist/*.deb; do dpkg-deb -x "$file" "$folder/debs"; done
    tar -xJf dist/*-symbols.tar.xz -C "$folder/symbols"
    tar -xzf "dist/velmora-$version.tar.gz" -C "$folder/source"
    (cd "$folder/zip" && cmake -E tar xf "$OLDPWD"/dist/*.zip)
    cp dist/*-setup.exe "$folder/"
    find "$folder" -type f -name '*.debug' -print0 | xargs -0 -n 1 objcopy --decompress-debug-sections 2>/dev/null || true
}
# No file shipped holds this tree's path (in file names of the debugging information, the
# assertions' file names, a compile folder).
built_path_nowhere() {
    local folder="$work/release" found
    unpack_release "$folder"
    found=$(grep -rlaF "$PWD" "$folder" || true)
    [ -z "$found" ] || { echo "the build path $PWD is in:" >&2; echo "$found" >&2; return 1; }
}

check "the source archive records the commit" records "commit: $(git rev-parse HEAD)"
check "and its time, the date of every file" records "commit time: $(git log -1 --format=%ct) "
check "and carries the image libraries' pinned source packages" records_the_pinned_sources
check "and records the version of JUCE it carries" records "  juce-modules-source $(dpkg-query -W -f='${Version}' juce-modules-source)"
check "package.sh makes the release again from the unpacked source archive, without git, as another user on tmpfs" packages_again
check "every file of dist/ has the same bytes as before" same_bytes
check "no file shipped holds the path of the tree it was built in" built_path_nowhere
