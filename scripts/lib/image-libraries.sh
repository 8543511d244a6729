# Sourced by the setup scripts: build_image_libraries DIR [CMAKE_ARGUMENT...] builds libpng and
# libjpeg-turbo as static libraries into DIR (lib/, include/) from Debian's own source packages,
# with the given CMake settings (a toolchain, position-independent code), unless DIR holds them
# built already by this recipe from these versions. The plug-in links them in: the Linux module,
# so that it needs no library whose package Debian and Ubuntu name differently; the Windows
# module, which has no system libraries to use. DIR/src keeps the source packages, which the
# release's source archive carries.

# The source packages built, by exact version, so that every machine builds the same libraries;
# a newer Debian update is taken by changing them here (and the release's bytes change with it).
image_library_sources=(libpng1.6=1.6.39-2+deb12u5 libjpeg-turbo=1:2.1.5-2)
# What DIR/.complete records; a DIR built otherwise is built again. Raise the recipe's number
# when the way they are built changes.
image_libraries_stamp="recipe 2: ${image_library_sources[*]}"
# An unpacked release source archive carries the source packages it was made from here.
shipped_debian_sources=$PWD/third-party/debian-sources

# Source packages need deb-src lines for the same archives as the binary ones.
enable_source_packages() {
    apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Version:' && return 0
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            as_root tee /etc/apt/sources.list.d/velmora-deb-src.sources >/dev/null
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/velmora-deb-src.list >/dev/null
    fi
    as_root apt-get update -qq
}

# source_package_dsc PACKAGE=VERSION: the .dsc of that source package, as Debian names it
# (the version without its epoch).
source_package_dsc() {
    local package=${1%%=*} version=${1#*=}
    echo "${package}_${version#*:}.dsc"
}

# fetch_source PACKAGE=VERSION: that source package, unpacked into the current folder beside its
# .dsc and the files it lists; from the release's own copy when there is one, else from Debian.
fetch_source() {
    local dsc
    dsc=$(source_package_dsc "$1")
    if [ -f "$shipped_debian_sources/$dsc" ]; then
        cp "$shipped_debian_sources/$dsc" . &&
            sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$dsc" | xargs -I{} cp "$shipped_debian_sources/{}" .
        dpkg-source --no-check -x "$dsc" >/dev/null && return 0
    elif apt-get source -qq "$1" >/dev/null 2>&1; then
        return 0
    fi
    echo "error: cannot fetch the source package $1; if Debian no longer serves it, choose a version" \
        "that apt-cache showsrc ${1%%=*} lists in scripts/lib/image-libraries.sh" >&2
    return 1
}

build_image_libraries() {
    local deps=$1 source package
    shift
    [ "$(cat "$deps/.complete" 2>/dev/null)" = "$image_libraries_stamp" ] && return 0
    install_packages dpkg-dev cmake ninja-build
    enable_source_packages
    rm -rf "$deps" && mkdir -p "$deps/src"
    for package in "${image_library_sources[@]}"; do
        (cd "$deps/src" && fetch_source "$package")
    done
    for source in "$deps"/src/libpng1.6-*/ "$deps"/src/libjpeg-turbo-*/; do
        # libjpeg-turbo records its build date: the source package's date makes it the same
        # wherever and whenever it is built.
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp) \
            cmake -S "$source" -B "$source/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
            -DCMAKE_INSTALL_LIBDIR="$deps/lib" -Wno-dev -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
            -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF "$@" >/dev/null
        cmake --build "$source/build" --target install >/dev/null
    done
    # JUCE reads libjpeg's internal declarations, which the install leaves out.
    cp "$deps"/src/libjpeg-turbo-*/jpegint.h "$deps/include/"
    echo "$image_libraries_stamp" > "$deps/.complete"
}
