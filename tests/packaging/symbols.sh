#!/usr/bin/env bash
# The debug symbols in dist/ read a crash report: in the stripped Linux and Windows modules as
# users get them, an address inside a function names no function, and with the symbols archive
# beside it (found through the module's GNU debug link, and for Linux its build id) gdb names it.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source scripts/lib/packages.sh

install_packages gdb binutils-mingw-w64-x86-64
version=$(project_version)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xJf "dist/Velmora-$version-symbols.tar.xz" -C "$work"
symbols="$work/Velmora-$version-symbols"
dpkg-deb -x "dist/velmora_${version}_amd64.deb" "$work/deb"
(cd "$work" && cmake -E tar xf "$OLDPWD/dist/Velmora-$version-windows-x64.zip")

mkdir "$work/linux" "$work/windows"
cp "$work/deb/usr/lib/vst3/Velmora.vst3/Contents/x86_64-linux/Velmora.so" "$work/linux/"
cp "$work/Velmora-$version-windows-x64/Velmora.vst3/Contents/x86_64-win/Velmora.vst3" "$work/windows/"
function_name='velmora::link::readJson(char const*, int, int)'

# An address 16 bytes into the function, read from the symbols: NM DEBUG_FILE.
address_inside() {
    local start
    start=$("$1" -C "$2" | grep -F " $function_name" | grep -v 'clone' | head -n 1 | cut -d' ' -f1)
    printf '0x%x' $((0x$start + 16))
}
# gdb names the address in MODULE (with or without its debug file beside it).
gdb_names() { gdb -batch -nx -ex "info symbol $2" "$1" 2>/dev/null | grep -qF "$function_name + 16 in section .text"; }
names_nothing_alone() { ! gdb_names "$@"; }
same_build_id() {
    [ "$(readelf -n "$1" | sed -n 's/.*Build ID: //p')" = "$(readelf -n "$2" | sed -n 's/.*Build ID: //p')" ]
}

linux=$(address_inside nm "$symbols/linux/Velmora.so.debug")
windows=$(address_inside x86_64-w64-mingw32-nm "$symbols/windows/Velmora.vst3.debug")
check "the stripped Linux module alone names no function at $linux" names_nothing_alone "$work/linux/Velmora.so" "$linux"
check "the stripped Windows module alone names no function at $windows" names_nothing_alone "$work/windows/Velmora.vst3" "$windows"
cp "$symbols/linux/Velmora.so.debug" "$work/linux/"
cp "$symbols/windows/Velmora.vst3.debug" "$work/windows/"
check "the Linux module and its symbols share a build id" same_build_id "$work/linux/Velmora.so" "$work/linux/Velmora.so.debug"
check "with its symbols, gdb names the function at $linux in the Linux module" gdb_names "$work/linux/Velmora.so" "$linux"
check "with its symbols, gdb names the function at $windows in the Windows module" gdb_names "$work/windows/Velmora.vst3" "$windows"
check "the symbols cover the packaged tools too" test -s "$symbols/linux/velmora_host.debug" -a -s "$symbols/linux/velmora_player.debug"
