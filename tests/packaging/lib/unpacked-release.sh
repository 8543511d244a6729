# Sourced by the package checks that read the binaries as shipped, with the libraries they use.
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source scripts/lib/packages.sh

# unpack_release unpacks the release in dist/ into a temporary folder, removed on exit, and sets:
#   work     the folder: velmora/ and velmora-tools/ (the Debian packages' files) and
#            Velmora-VERSION-windows-x64/ (the zip) in it;
#   symbols  the unpacked symbols archive;
#   version  the release's version.
unpack_release() {
    version=$(project_version)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    tar -xJf "dist/Velmora-$version-symbols.tar.xz" -C "$work"
    symbols="$work/Velmora-$version-symbols"
    local package
    for package in velmora velmora-tools; do
        dpkg-deb -x "dist/${package}_${version}_amd64.deb" "$work/$package"
    done
    (cd "$work" && cmake -E tar xf "$OLDPWD/dist/Velmora-$version-windows-x64.zip")
}
