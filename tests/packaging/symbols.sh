#!/usr/bin/env bash
# The symbols archive in dist/ reads a crash report: in the stripped Linux and Windows modules as
# users get them, an address inside a function names no function; with gdb's debug-file-directory
# pointed at the unpacked archive, gdb finds each module's symbols by its build id and names the
# function. The archive holds the symbols of every binary shipped, the packaged tools too, each
# under .build-id/ and by its name, with the licence and the notices of the code they describe.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/packaging/lib/unpacked-release.sh

install_packages gdb binutils-mingw-w64-x86-64
unpack_release
linux="$work/velmora/usr/lib/vst3/Velmora.vst3/Contents/x86_64-linux/Velmora.so"
windows="$work/Velmora-$version-windows-x64/Velmora.vst3/Contents/x86_64-win/Velmora.vst3"
function_name='velmora::link::readJson(char const*, int, int)'

# An address 16 bytes into the function, read from the symbols: NM DEBUG_FILE.
address_inside() {
    local start
    start=$("$1" -C "$2" | grep -F " $function_name" | grep -v 'clone' | head -n 1 | cut -d' ' -f1)
    printf '0x%x' $((0x$start + 16))
}
# gdb_names DEBUG_FILE_DIRECTORY MODULE ADDRESS: gdb, looking for separate symbols only in the
# given folder, names the function at the address.
gdb_names() {
    within 120 gdb gdb -batch -nx -iex "set debug-file-directory $1" -ex "info symbol $3" "$2" 2>/dev/null |
        grep -qF "$function_name + 16 in section .text"
}
names_nothing_alone() { ! gdb_names "$work/nowhere" "$@"; }
names_it_with_the_symbols() { gdb_names "$symbols" "$@"; }
build_id() { readelf -n "$1" | sed -n 's/.*Build ID: //p'; }
# Every binary of the Debian packages has its symbols under its build id, and by its name.
covers_every_packaged_binary() {
    local binary id
    for binary in "$linux" "$work"/velmora-tools/usr/bin/*; do
        id=$(build_id "$binary")
        [ -n "$id" ] && [ -s "$symbols/.build-id/${id:0:2}/${id:2}.debug" ] &&
            [ "$symbols/linux/$(basename "$binary").debug" -ef "$symbols/.build-id/${id:0:2}/${id:2}.debug" ] ||
            { echo "no symbols for $binary" >&2; return 1; }
    done
}

linux_address=$(address_inside nm "$symbols/linux/Velmora.so.debug")
windows_address=$(address_inside x86_64-w64-mingw32-nm "$symbols/windows/Velmora.vst3.debug")
check "the stripped Linux module alone names no function at $linux_address" names_nothing_alone "$linux" "$linux_address"
check "the stripped Windows module alone names no function at $windows_address" names_nothing_alone "$windows" "$windows_address"
check "gdb finds the Linux module's symbols by its build id and names the function" \
    names_it_with_the_symbols "$linux" "$linux_address"
check "gdb finds the Windows module's symbols by its build id and names the function" \
    names_it_with_the_symbols "$windows" "$windows_address"
check "the archive holds the symbols of every binary of the Debian packages" covers_every_packaged_binary
check "and the licence, the notices and how to use it" \
    test -f "$symbols/LICENSE" -a -f "$symbols/THIRD-PARTY-NOTICES.txt" -a -f "$symbols/README.txt"
