#!/usr/bin/env bash
# Writes the release into dist/: the Windows installer and zip made from build-windows/, the
# Debian packages made from build/, and SHA256SUMS. Both builds must be current
# (scripts/build.sh, scripts/build-windows.sh); NSIS and the Debian packaging tools are installed
# from Debian's packages. dist/ is replaced whole or not at all.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/builds.sh
umask 022

version=$(project_version)
require_release_build build "Linux Velmora.vst3" scripts/build.sh
require_release_build build-windows "Windows Velmora.vst3" scripts/build-windows.sh
windows_bundle=$(bundle_of build-windows)

install_packages nsis dpkg-dev help2man

partial=$PWD/dist.partial
work=$(mktemp -d)
trap 'rm -rf "$work" "$partial"' EXIT
rm -rf "$partial" && mkdir "$partial"

windows_installer() {
    makensis -V2 -WX -DVERSION="$version" -DBUNDLE="$PWD/$windows_bundle" -DLICENSE_FILE="$PWD/LICENSE" \
        -DOUTFILE="$partial/Velmora-$version-windows-x64-setup.exe" packaging/windows/Velmora.nsi
}

windows_zip() {
    local name="Velmora-$version-windows-x64"
    mkdir "$work/$name"
    cp -r "$windows_bundle" LICENSE "$work/$name/"
    sed "s/@VERSION@/$version/g; s/\$/\r/" packaging/windows/INSTALL.txt > "$work/$name/INSTALL.txt"
    (cd "$work" && cmake -E tar cf "$partial/$name.zip" --format=zip "$name")
}

# debian_package PACKAGE COMPONENT: the install component COMPONENT of build/ under /usr, with
# stripped binaries, its documentation and the control file filled in.
debian_package() {
    local package=$1 root="$work/$1"
    DESTDIR="$root" cmake --install build --component "$2" --prefix /usr >/dev/null
    local binaries
    mapfile -t binaries < <(find "$root/usr" -type f \( -name '*.so' -o -perm -u+x \))
    strip_for_release "${binaries[@]}"

    [ ! -d "$root/usr/bin" ] || manual_pages "$root"
    local doc="$root/usr/share/doc/$package"
    mkdir -p "$doc"
    cp packaging/debian/copyright "$doc/"
    gzip -9n < packaging/debian/changelog > "$doc/changelog.gz"

    mkdir "$root/DEBIAN"
    sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$(du -sk "$root/usr" | cut -f1)/" \
        -e "s/@DEPENDS@/$(shared_library_depends "$package" "${binaries[@]}")/" \
        "packaging/debian/$package.control" > "$root/DEBIAN/control"
    (cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2) > "$root/DEBIAN/md5sums"
    dpkg-deb --root-owner-group -Zxz --build "$root" "$partial/${package}_${version}_amd64.deb" >/dev/null
}

# A manual page for each program in ROOT/usr/bin, made from its --help.
manual_pages() {
    local pages="$1/usr/share/man/man1" program name summary
    mkdir -p "$pages"
    for program in "$1"/usr/bin/*; do
        name=$(basename "$program")
        case "$name" in
            velmora_player) summary="reference karaoke player for the Velmora VST3 plug-in" ;;
            velmora_host) summary="headless VST3 host for trying the Velmora plug-in" ;;
        esac
        help2man --no-info --no-discard-stderr -N --version-string="$version" --name="$summary" "$program" |
            gzip -9n > "$pages/$name.1.gz"
    done
}

# The Depends line that dpkg-shlibdeps computes from the shared libraries the binaries link.
shared_library_depends() {
    local package=$1 sources="$work/shlibdeps-$1"
    shift
    mkdir -p "$sources/debian"
    printf 'Source: velmora\n\nPackage: %s\nArchitecture: amd64\n' "$package" > "$sources/debian/control"
    (cd "$sources" && dpkg-shlibdeps -O "$@") | sed -n 's/^shlibs:Depends=//p'
}

windows_installer
windows_zip
debian_package velmora plugin
debian_package velmora-tools tools
(cd "$partial" && sha256sum -- * > SHA256SUMS)

rm -rf dist
mv "$partial" dist
echo "dist/:"
ls -l dist
