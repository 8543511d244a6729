# Sourced by the setup scripts: build_image_libraries DIR [CMAKE_ARGUMENT...] builds libpng and
# libjpeg-turbo as static libraries into DIR (lib/, include/) from Debian's own source packages,
# with the given CMake settings (a toolchain, position-independent code), unless DIR is complete
# already. The plug-in links them in: the Linux module, so that it needs no library whose package
# Debian and Ubuntu name differently; the Windows module, which has no system libraries to use.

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

# The newest version of a source package that the mirror still serves, unpacked into the
# current folder.
fetch_source() {
    local version
    for version in $(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -rV); do
        apt-get source -qq "$1=$version" >/dev/null 2>&1 && return 0
    done
    echo "cannot fetch the source package $1" >&2
    return 1
}

build_image_libraries() {
    local deps=$1 source
    shift
    [ -f "$deps/.complete" ] && return 0
    install_packages dpkg-dev cmake ninja-build
    enable_source_packages
    rm -rf "$deps" && mkdir -p "$deps/src"
    (cd "$deps/src" && fetch_source libpng1.6 && fetch_source libjpeg-turbo)
    for source in "$deps"/src/libpng1.6-*/ "$deps"/src/libjpeg-turbo-*/; do
        cmake -S "$source" -B "$source/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
            -DCMAKE_INSTALL_LIBDIR="$deps/lib" -Wno-dev -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
            -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF "$@" >/dev/null
        cmake --build "$source/build" --target install >/dev/null
    done
    # JUCE reads libjpeg's internal declarations, which the install leaves out.
    cp "$deps"/src/libjpeg-turbo-*/jpegint.h "$deps/include/"
    touch "$deps/.complete"
}
