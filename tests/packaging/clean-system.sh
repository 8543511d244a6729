#!/usr/bin/env bash
# The Debian packages in dist/ on a clean Debian 12, as a user's machine has none of the build's
# libraries: a minimal root made by mmdebstrap from Debian's packages, where apt installs both
# packages and resolves their dependencies itself; the packaged host tool then loads the
# installed plug-in and streams audio through it, bit-exact. As root, or through sudo.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source scripts/lib/packages.sh

install_packages mmdebstrap
version=$(project_version)
packages=("velmora_${version}_amd64.deb" "velmora-tools_${version}_amd64.deb")
work=$(mktemp -d)
system="$work/system"
trap 'as_root umount "$system/proc" 2>/dev/null || true; as_root rm -rf "$work"' EXIT

make_clean_system() {
    as_root mmdebstrap --quiet --mode=root --variant=apt --skip=cleanup/apt/lists bookworm "$system" \
        "deb http://deb.debian.org/debian bookworm main" \
        "deb http://deb.debian.org/debian bookworm-updates main" \
        "deb http://deb.debian.org/debian-security bookworm-security main"
}
inside() { as_root chroot "$system" "$@"; }
apt_installs_both() {
    as_root cp "${packages[@]/#/dist/}" "$system/tmp/"
    local output
    output=$(inside env DEBIAN_FRONTEND=noninteractive sh -c "cd /tmp && apt-get install -y -o Dpkg::Use-Pty=0 ${packages[*]/#/./}" 2>&1) ||
        { echo "$output"; return 1; }
}
host_sees_it() { inside velmora_host info /usr/lib/vst3/Velmora.vst3 | grep -q '^name: Velmora$'; }
audio_passes_bit_exact() {
    inside velmora_host stream /usr/lib/vst3/Velmora.vst3 --tone 200:-20:2 --check-passthrough | grep -q '^passthrough: bit-exact$'
}

check "mmdebstrap makes a clean Debian 12 root from Debian's packages" make_clean_system
as_root mount -t proc proc "$system/proc"
check "apt installs both packages there with their dependencies" apt_installs_both
check "the packaged host tool loads the installed plug-in (info)" host_sees_it
check "the audio passes through it bit-exact (stream --check-passthrough)" audio_passes_bit_exact
