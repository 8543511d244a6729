#!/usr/bin/env bash
# Writes the release into dist/: the Windows installer and zip made from build-windows/, the
# Debian packages made from build/, the source of the release (the Corresponding Source of its
# binaries), the debug symbols of every binary shipped, and SHA256SUMS. Both builds must be
# current, plain Release or RelWithDebInfo builds (scripts/build.sh, scripts/build-windows.sh),
# made from a committed tree: a clean git checkout, or the release's own source archive unpacked
# (scripts/lib/release.sh); NSIS and the Debian packaging tools are installed from Debian's
# packages. The same builds and sources give the same bytes wherever they are packaged: every
# time stamp is the commit's (SOURCE_DATE_EPOCH), and nothing depends on the user, the umask, the
# time zone, the locale, the order of a folder or its file system. dist/ is replaced whole or not
# at all: the previous one is moved aside first, and a run interrupted there gets it back on the
# next run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
source scripts/lib/builds.sh
source scripts/lib/image-libraries.sh
source scripts/lib/release.sh
umask 022

version=$(project_version)
[ -e dist ] || [ ! -d dist.previous ] || mv dist.previous dist
require_release_build build "Linux Velmora.vst3" scripts/build.sh
require_release_build build-windows "Windows Velmora.vst3" scripts/build-windows.sh
source_kind >/dev/null
require_committed_sources
install_packages nsis dpkg-dev help2man python3-markdown xz-utils binutils-mingw-w64-x86-64 git
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(release_time)
export TZ=UTC LC_ALL=C.UTF-8

partial=$PWD/dist.partial
work=$(mktemp -d)
trap 'rm -rf "$work" "$partial"' EXIT
rm -rf "$partial" && mkdir "$partial"
symbols="$work/Velmora-$version-symbols"
mkdir -p "$symbols/windows" "$symbols/linux"

# keep_symbols BINUTILS_PREFIX BINARY PLATFORM: the binary's debugging information moves into the
# symbols archive, where gdb finds it by the binary's build id (.build-id/xx/yyyy.debug under its
# debug-file-directory), also named PLATFORM/NAME.debug for people; the binary is stripped, keeps
# its build id and names that file (a GNU debug link, for a debug file kept beside it).
keep_symbols() {
    local tools=$1 binary=$2 platform=$3 name id
    name=$(basename "$binary").debug
    id=$({ "${tools}readelf" -n "$binary" 2>/dev/null || true; } | sed -n 's/.*Build ID: //p')
    [ -n "$id" ] || id=$(pe_build_id "$tools" "$binary")
    if [ -z "$id" ]; then
        echo "error: $binary has no build id" >&2
        return 1
    fi
    mkdir -p "$symbols/.build-id/${id:0:2}"
    "${tools}objcopy" --only-keep-debug "$binary" "$symbols/.build-id/${id:0:2}/${id:2}.debug"
    ln -s "../.build-id/${id:0:2}/${id:2}.debug" "$symbols/$platform/$name"
    "${tools}strip" --strip-unneeded --remove-section=.comment --remove-section=.note "$binary"
    (cd "$symbols/$platform" && "${tools}objcopy" --add-gnu-debuglink="$name" "$binary")
}

# The build id of a Windows binary, as gdb reads it: the signature of its CodeView record.
pe_build_id() {
    { "${1}objdump" -p "$2" 2>/dev/null || true; } | sed -n 's/.*(format RSDS signature \([0-9a-f]*\) age .*/\1/p' | head -n 1
}

# The singer's guide as HTML, with its pictures, in DIR.
singer_guide() {
    mkdir -p "$1/images"
    cp docs/guide/images/*.png "$1/images/"
    local language title
    for language in zh en; do
        title=$(sed -n '1s/^# //p' "docs/guide/$language.md")
        {
            printf '<!DOCTYPE html>\n<html lang="%s">\n<head>\n<meta charset="utf-8">\n<title>%s</title>\n' "$language" "$title"
            printf '<style>body{font-family:sans-serif;max-width:52em;margin:2em auto;padding:0 1em;line-height:1.5}img{max-width:100%%}table{border-collapse:collapse}td,th{border:1px solid #999;padding:.3em .6em;vertical-align:top}</style>\n</head>\n<body>\n'
            # The Markdown links the other language's .md; beside it here is its HTML.
            /usr/bin/python3 -m markdown -x tables "docs/guide/$language.md" | sed -E 's/href="(zh|en)\.md"/href="guide.\1.html"/g'
            printf '</body>\n</html>\n'
        } > "$1/guide.$language.html"
    done
}

# What the Windows installer and the zip hold: the bundle with its module stripped, the licence,
# the notices, the guide, and the installer's own pictures.
windows_stage() {
    local stage="$work/windows"
    mkdir -p "$stage"
    cp -r "$(bundle_of build-windows)" "$stage/Velmora.vst3"
    keep_symbols x86_64-w64-mingw32- "$stage/Velmora.vst3/Contents/x86_64-win/Velmora.vst3" windows
    cp LICENSE packaging/THIRD-PARTY-NOTICES.txt "$stage/"
    singer_guide "$stage/guide"
    build/tools/render/velmora_render installer "$stage"
    dated "$stage"
}

windows_installer() {
    makensis -V2 -WX -DVERSION="$version" -DSTAGE="$work/windows" \
        -DOUTFILE="$partial/Velmora-$version-windows-x64-setup.exe" packaging/windows/Velmora.nsi
}

windows_zip() {
    local name="Velmora-$version-windows-x64"
    mkdir "$work/$name"
    cp -r "$work/windows/Velmora.vst3" "$work/windows/LICENSE" "$work/windows/THIRD-PARTY-NOTICES.txt" "$work/windows/guide" "$work/$name/"
    sed "s/@VERSION@/$version/g; s/\$/\r/" packaging/windows/INSTALL.txt > "$work/$name/INSTALL.txt"
    (cd "$work" && /usr/bin/python3 "$OLDPWD/scripts/lib/zip_folder.py" "$partial/$name.zip" "$name")
}

# debian_package PACKAGE COMPONENT: the install component COMPONENT of build/ under /usr, with
# stripped binaries, its documentation and the control file filled in.
debian_package() {
    local package=$1 root="$work/$1"
    DESTDIR="$root" cmake --install build --component "$2" --prefix /usr >/dev/null
    local binaries binary
    mapfile -t binaries < <(find "$root/usr" -type f \( -name '*.so' -o -perm -u+x \) | sort)
    for binary in "${binaries[@]}"; do
        keep_symbols "" "$binary" linux
    done

    [ ! -d "$root/usr/bin" ] || manual_pages "$root"
    local doc="$root/usr/share/doc/$package"
    mkdir -p "$doc"
    cp packaging/debian/copyright packaging/THIRD-PARTY-NOTICES.txt "$doc/"
    gzip -9n < packaging/debian/changelog > "$doc/changelog.gz"
    singer_guide "$doc/guide"
    install -D -m 644 "packaging/debian/lintian/$package" "$root/usr/share/lintian/overrides/$package"

    local depends
    depends=$(shared_library_depends "$package" "${binaries[@]}")
    mkdir "$root/DEBIAN"
    sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$(installed_size "$root/usr")/" -e "s/@DEPENDS@/$depends/" \
        -e "s/@BUILT_USING@/$(built_using "$package")/" "packaging/debian/$package.control" > "$root/DEBIAN/control"
    (cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2) > "$root/DEBIAN/md5sums"
    dated "$root"
    dpkg-deb --root-owner-group -Zxz --build "$root" "$partial/${package}_${version}_amd64.deb" >/dev/null
}

# The Installed-Size of the files under DIR, counted as dpkg-gencontrol counts it: each file's
# size in KiB rounded up, 1 for each folder; unlike du's blocks, the same on every file system.
installed_size() {
    find "$1" \( -type f -o -type l \) -printf '%s\n' -o -printf '1024\n' | awk '{ total += int(($1 + 1023) / 1024) } END { print total }'
}

# The source packages whose code PACKAGE links in, with their exact versions (Built-Using).
built_using() {
    local packages=(juce-modules-source) package
    [ "$1" != velmora-tools ] || packages+=(libcli11-dev)
    {
        for package in "${image_library_sources[@]}"; do
            echo "${package%%=*} (= ${package#*=})"
        done
        for package in "${packages[@]}"; do
            dpkg-query -W -f='${source:Package} (= ${source:Version})\n' "$package"
        done
    } | sort | paste -sd, | sed 's/,/, /g'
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

# The Depends that dpkg-shlibdeps computes from the shared libraries the binaries link; stops
# when it fails or finds none.
shared_library_depends() {
    local package=$1 sources="$work/shlibdeps-$1" depends
    shift
    mkdir -p "$sources/debian"
    printf 'Source: velmora\n\nPackage: %s\nArchitecture: amd64\n' "$package" > "$sources/debian/control"
    depends=$(cd "$sources" && dpkg-shlibdeps -O "$@") || { echo "error: dpkg-shlibdeps failed for $package" >&2; return 1; }
    depends=$(sed -n 's/^shlibs:Depends=//p' <<< "$depends")
    if [ -z "$depends" ]; then
        echo "error: dpkg-shlibdeps found no libraries for $package" >&2
        return 1
    fi
    echo "$depends"
}

# The debug symbols, with the licence and the notices of the code they describe.
symbols_archive() {
    cp LICENSE packaging/THIRD-PARTY-NOTICES.txt "$symbols/"
    cat > "$symbols/README.txt" <<EOF
The debug symbols of Velmora $version's binaries, to read a crash report. gdb finds them by each
binary's build id, with this folder as its debug-file-directory:
    gdb -iex "set debug-file-directory $(basename "$symbols")" BINARY
linux/ and windows/ name each binary's file in .build-id/.
EOF
    dated "$symbols"
    (cd "$work" && sorted_tar "$(basename "$symbols")" | xz -6 -T2 > "$partial/$(basename "$symbols").tar.xz")
}

windows_stage
windows_installer
windows_zip
debian_package velmora plugin
debian_package velmora-tools tools
source_archive "$partial" "$work"
symbols_archive
(cd "$partial" && sha256sum -- * > SHA256SUMS)

[ ! -e dist ] || mv dist dist.previous
mv "$partial" dist
rm -rf dist.previous
echo "dist/:"
ls -l dist
