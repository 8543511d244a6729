#!/usr/bin/env bash
# The package checks themselves, each shown failing when what it checks is broken on purpose, in
# a copy of the sources with the real builds and release: a dist/ whose file no longer matches
# SHA256SUMS; lintian failing or crashing; `wine reg` failing under the installer's registry
# checks; a setup or uninstaller ending with exit code 0 where 4 is due, or never ending; an
# installer page left undrawn, or drawn without Velmora's colours; notices with a licence text cut
# short and a component left out, and a copyright pattern that matches nothing; a symbols archive
# that lacks the module's symbols; a per-user install that leaves an older bundle's files, and an
# uninstall that takes the user's other plug-ins with it; a release that package.sh does not
# make again byte for byte. (The clean Debian system's checks are shown failing by hand, with a
# package that lacks a dependency: see the README.)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source tests/packaging/lib/copy-of-sources.sh

version=$(project_version)
use_the_real_builds
cp -r "$sources/dist" dist

cp dist/velmora_*_amd64.deb "$scratch/intact.deb"
printf 'X' >> dist/velmora_*_amd64.deb
check "a file that no longer matches SHA256SUMS fails the package checks" \
    fails_saying "FAILED: dist/ matches SHA256SUMS" scripts/test-packages.sh
cp "$scratch/intact.deb" dist/velmora_*_amd64.deb

stub lintian 2 "lintian: internal error"
check "lintian crashing fails the Debian package checks" \
    env PATH="$stubs:$PATH" bash -c 'source tests/packaging/lib/lintian.sh; ! lintian_finds_no_error dist/*.deb'
stub lintian 1 "E: velmora: some-error"
check "lintian finding an error fails them" \
    env PATH="$stubs:$PATH" bash -c 'source tests/packaging/lib/lintian.sh; ! lintian_finds_no_error dist/*.deb'

stub wine 1 "wine: could not load kernel32.dll"
registry_checks_fail() {
    source tests/packaging/lib/registry.sh
    ! has_no_key && ! is_value DisplayVersion "" && ! registry_value DisplayVersion
}
check "wine reg failing fails the installer's registry checks" env PATH="$stubs:$PATH" bash -c "$(declare -f registry_checks_fail); registry_checks_fail"

# The installer check's exit codes and deadlines, with a stand-in for the setup under Wine.
installer_check() { env PATH="$stubs:$PATH" bash -c "source scripts/lib/checks.sh; $(sed -n '/^exits_with()/,/^}/p;/^windows()/p' tests/packaging/windows-installer.sh); $*"; }
stub wine 0 ""
check "a setup or uninstaller ending with 0 where 4 is due fails its check" \
    fails_saying "exit code 0, not 4" installer_check exits_with 4 windows setup.exe /S
printf '#!/bin/sh\nexec sleep 600\n' > "$stubs/wine"
check "one that never ends fails its check at the deadline, named" \
    fails_saying "setup.exe did not finish within 3 s" installer_check exits_with 4 within 3 setup.exe wine setup.exe /S

# The installer's page check, on screenshots: XWD_PICTURE WIDTH HEIGHT COLOURS... draws a picture
# of that size holding the given colours in stripes.
xwd_picture() {
    /usr/bin/python3 - "$@" <<'EOF'
import struct, sys
path, width, height, colours = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
header = [100 + 8, 7, 2, 24, width, height, 0, 0, 32, 0, 32, 32, width * 4, 4, 0xff0000, 0xff00, 0xff, 8, 256, 0, width, height, 0, 0, 0]
rows = b"".join(bytes.fromhex(colours[(y * len(colours)) // height])[::-1] + b"\0" for y in range(height) for _ in range(width))
open(path, "wb").write(struct.pack(">25I", *header) + b"page\0\0\0\0" + rows)
EOF
}
page_check() { /usr/bin/python3 tests/packaging/lib/window_picture.py "$1" 0 0 40 40 16181f 2a2d36; }
xwd_picture "$scratch/blank.xwd" 40 40 f0f0f0
xwd_picture "$scratch/other.xwd" 40 40 $(for i in $(seq 10 40); do printf '%02x%02x%02x ' "$i" "$((i * 3))" 200; done)
xwd_picture "$scratch/drawn.xwd" 40 40 16181f 2a2d36 $(for i in $(seq 10 40); do printf '%02x%02x%02x ' "$i" "$((i * 3))" 200; done)
check "the page check passes a page drawn with Velmora's colours" page_check "$scratch/drawn.xwd"
check "and fails an undrawn page" fails_saying "1 colours" page_check "$scratch/blank.xwd"
check "and a page drawn without Velmora's colours" fails_saying "missing 16181f 2a2d36" page_check "$scratch/other.xwd"

# The licence check, on notices and copyright broken in an unpacked source archive.
tar -xzf "dist/velmora-$version.tar.gz" -C "$scratch"
broken="$scratch/velmora-$version"
# Zlib's text (its lines begin with one space) cut short, libpng left out of the Windows
# module's list, and a copyright pattern naming a folder the archive does not have.
sed -i '/^ 3. This notice may not be removed or altered from any source distribution.$/d' "$broken/packaging/THIRD-PARTY-NOTICES.txt"
sed -i '0,/^  - libpng /{/^  - libpng /d}' "$broken/packaging/THIRD-PARTY-NOTICES.txt"
sed -i 's|^Files: third-party/CLI11/\*$|Files: CLI11/*|' "$broken/packaging/debian/copyright"
licence_check_output=$(tests/packaging/licences.sh "$broken" 2>&1) && status=0 || status=$?
says() { grep -qF -- "$1" <<< "$licence_check_output" || { echo "$licence_check_output" | tail -n 20; return 1; }; }
check "the licence check fails on broken notices and copyright" test "$status" -ne 0
check "a licence text cut short is named" says "the notices lack the whole text of Zlib"
check "a component left out of a binary's list is named" says "Velmora.vst3 for Windows x64 contains libpng, which the notices do not list for it"
check "a copyright pattern that matches no file is named" says "debian/copyright's pattern CLI11/* matches no file of the source archive"

# The symbols check, on a symbols archive that lacks the Linux module's debug file.
symbols_archive="dist/Velmora-$version-symbols.tar.xz"
cp "$symbols_archive" "$scratch/intact-symbols.tar.xz"
mkdir "$scratch/symbols"
tar -xJf "$symbols_archive" -C "$scratch/symbols"
rm -f "$(readlink -f "$scratch/symbols/Velmora-$version-symbols/linux/Velmora.so.debug")"
tar -cf - -C "$scratch/symbols" . | xz -0 -T2 > "$symbols_archive"
check "a symbols archive without the module's symbols fails the symbols check" \
    fails_saying "FAILED: gdb finds the Linux module's symbols" tests/packaging/symbols.sh
cp "$scratch/intact-symbols.tar.xz" "$symbols_archive"

# The per-user install's checks, on install scripts broken two ways.
cp scripts/install-user.sh "$scratch/install-user.sh"
sed -i 's|^rm -rf "\$target"$|: the older bundle stays|' scripts/install-user.sh
check "an install that leaves an older bundle's files fails the per-user install check" \
    fails_saying "FAILED: nothing stale is left" tests/packaging/user-install.sh
cp "$scratch/install-user.sh" scripts/install-user.sh
sed -i 's|--uninstall) rm -rf "\$target"|--uninstall) rm -rf "$(dirname "$target")"|' scripts/install-user.sh
check "an uninstall that takes the other plug-ins with it fails it" \
    fails_saying "FAILED: another plug-in stays" tests/packaging/user-install.sh
cp "$scratch/install-user.sh" scripts/install-user.sh

# The reproducibility check, on a release one of whose files package.sh does not make.
printf 'X' >> dist/velmora-tools_*_amd64.deb
check "a release file that package.sh does not make again fails the reproducibility check" \
    fails_saying "FAILED: every file of dist/ has the same bytes as before" tests/packaging/reproducible.sh
