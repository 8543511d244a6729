#!/usr/bin/env bash
# The licences of the release in dist/ hold for what its binaries really contain: from each binary
# as shipped (the Linux module and the tools from the Debian packages, the Windows module from the
# zip, the setup program) and its symbols from the symbols archive, tests/packaging/lib/licences.py
# finds the components it contains and requires each in the notices under the binary, with its
# version and licences, the whole text of each licence in the notices, and for the Debian
# packages a paragraph of debian/copyright that covers its files in the source archive with the
# licence's whole text. Every release file carries the same notices.
#
#     tests/packaging/licences.sh [SOURCE]
#
# checks the notices and copyright of SOURCE, an unpacked source archive, instead of the release's
# own (to show the check failing on broken ones).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/packaging/lib/unpacked-release.sh

install_packages binutils binutils-mingw-w64-x86-64
unpack_release
source_tree=${1:-}
if [ -z "$source_tree" ]; then
    tar -xzf "dist/velmora-$version.tar.gz" -C "$work"
    source_tree="$work/velmora-$version"
fi

derived_from_the_binaries() {
    within 600 "the licence check" /usr/bin/python3 tests/packaging/lib/licences.py "$source_tree" \
        "Velmora.vst3 for Windows x64=windows:$work/Velmora-$version-windows-x64/Velmora.vst3/Contents/x86_64-win/Velmora.vst3:$symbols/windows/Velmora.vst3.debug" \
        "the setup program and its uninstaller=setup:dist/Velmora-$version-windows-x64-setup.exe" \
        "Velmora.vst3 for Linux=linux:$work/velmora/usr/lib/vst3/Velmora.vst3/Contents/x86_64-linux/Velmora.so:$symbols/linux/Velmora.so.debug" \
        "velmora_host=linux:$work/velmora-tools/usr/bin/velmora_host:$symbols/linux/velmora_host.debug" \
        "velmora_player=linux:$work/velmora-tools/usr/bin/velmora_player:$symbols/linux/velmora_player.debug"
}
# The notices of the source archive are the ones every release file carries.
carried_everywhere() {
    local copy
    for copy in "$work"/velmora*/usr/share/doc/*/THIRD-PARTY-NOTICES.txt "$symbols/THIRD-PARTY-NOTICES.txt" \
        "$work/Velmora-$version-windows-x64/THIRD-PARTY-NOTICES.txt"; do
        cmp "$source_tree/packaging/THIRD-PARTY-NOTICES.txt" "$copy" || return 1
    done
    cmp "$source_tree/packaging/debian/copyright" "$work/velmora/usr/share/doc/velmora/copyright"
}

check "each binary's components, found in it, are in the notices with their whole licences, and in copyright" \
    derived_from_the_binaries
check "every release file carries these notices, and the Debian packages this copyright" carried_everywhere
