#!/usr/bin/env bash
# The Debian packages in dist/, used as an administrator would, on a clean Debian 12 rather than
# on this machine, which has the build's libraries and must stay as it is: lintian finds no
# error; in a minimal root made by mmdebstrap from Debian's packages, apt installs the plug-in's
# package alone and resolves its dependencies itself (not its recommendations), its module then
# finding every library it needs, and the tools' package beside it; the packaged host tool loads the installed plug-in and
# streams audio through it bit-exact, the packaged player runs, the guide and the notices are in
# both documentation folders, and dpkg removes both again, leaving nothing of them; the host
# tool's integration checks pass on the bundle as dpkg installed it there. As root, or through
# sudo.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source scripts/lib/packages.sh
source tests/packaging/lib/lintian.sh

install_packages mmdebstrap lintian
version=$(project_version)
packages=("velmora_${version}_amd64.deb" "velmora-tools_${version}_amd64.deb")
bundle=/usr/lib/vst3/Velmora.vst3
work=$(mktemp -d)
system="$work/system"
trap 'as_root umount "$system/proc" 2>/dev/null || true; as_root rm -rf "$work"' EXIT

# What runs a program as root: nothing when this is root, else sudo.
as_root_command=()
[ "$(id -u)" -eq 0 ] || as_root_command=(sudo)
make_clean_system() {
    within 1200 mmdebstrap "${as_root_command[@]}" mmdebstrap --quiet --mode=root --variant=apt --skip=cleanup/apt/lists bookworm "$system" \
        "deb http://deb.debian.org/debian bookworm main" \
        "deb http://deb.debian.org/debian bookworm-updates main" \
        "deb http://deb.debian.org/debian-security bookworm-security main"
}
inside() { within 300 "$1 in the clean root" "${as_root_command[@]}" chroot "$system" "$@"; }
# apt_installs PACKAGE_FILE: apt installs it in the clean root with what it depends on, and not
# what it only recommends, so that its Depends alone must bring every library it needs.
apt_installs() {
    as_root cp "dist/$1" "$system/tmp/"
    local output
    output=$(inside env DEBIAN_FRONTEND=noninteractive \
        sh -c "cd /tmp && apt-get install -y --no-install-recommends -o Dpkg::Use-Pty=0 ./$1" 2>&1) || { echo "$output"; return 1; }
}
# The plug-in's package alone brings every library its module needs (neither the tools' package,
# which a singer need not install, nor a recommended package may be what brings one).
module_finds_its_libraries() {
    local libraries
    libraries=$(inside ldd "$bundle/Contents/x86_64-linux/Velmora.so") || return 1
    ! grep 'not found' <<< "$libraries" >&2
}
host_sees_it() { inside velmora_host info "$bundle" | grep -q '^name: Velmora$'; }
audio_passes_bit_exact() {
    inside velmora_host stream "$bundle" --tone 200:-20:2 --check-passthrough | grep -q '^passthrough: bit-exact$'
}
player_runs() { inside velmora_player --help >/dev/null; }
documented() {
    local package file
    for package in velmora velmora-tools; do
        for file in THIRD-PARTY-NOTICES.txt copyright guide/guide.zh.html guide/guide.en.html guide/images/complete.png; do
            [ -f "$system/usr/share/doc/$package/$file" ] || { echo "missing /usr/share/doc/$package/$file" >&2; return 1; }
        done
    done
}
# They use the link's ports: as root, on a loopback of their own, which no other Velmora on this
# machine answers on.
own_network=()
[ "$(id -u)" -ne 0 ] || own_network=(unshare -n sh -c 'ip link set lo up && exec "$@"' own_network)
passes_integration_checks() {
    VELMORA_INSTALLED_BUNDLE="$system$bundle" within 600 "the integration checks" "${own_network[@]}" build/tests/velmora_process_tests --gtest_brief=1 \
        --gtest_filter='HostTool*:PlayerToolTest.MeasuresTheBuiltPlugInPlayingInTheHostAsTheOfflineAnalysisDoes'
}
removes_both() { inside dpkg -r velmora-tools velmora >/dev/null; }
nothing_left() {
    ! inside dpkg-query -W velmora velmora-tools >/dev/null 2>&1 &&
        [ ! -e "$system$bundle" ] && [ ! -e "$system/usr/bin/velmora_host" ] && [ ! -e "$system/usr/share/doc/velmora" ]
}

check "lintian reports no errors" lintian_finds_no_error "${packages[@]/#/dist/}"
check "mmdebstrap makes a clean Debian 12 root from Debian's packages" make_clean_system
as_root mount -t proc proc "$system/proc"
check "apt installs the plug-in's package alone there, with its dependencies" apt_installs "${packages[0]}"
check "the module finds every library it needs there" module_finds_its_libraries
check "apt installs the tools' package beside it" apt_installs "${packages[1]}"
check "the bundle is in the system VST3 folder" test -f "$system$bundle/Contents/x86_64-linux/Velmora.so"
check "the packaged host tool loads the installed plug-in (info)" host_sees_it
check "the audio passes through it bit-exact (stream --check-passthrough)" audio_passes_bit_exact
check "the packaged player runs" player_runs
check "the guide, the notices and the copyright are in both documentation folders" documented
check "the host tool's integration checks pass on the bundle as dpkg installed it" passes_integration_checks
check "dpkg removes both packages" removes_both
check "nothing of them is left" nothing_left
