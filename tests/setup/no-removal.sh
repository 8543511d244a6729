#!/usr/bin/env bash
# The set-up never removes a package, on clean Debian 12 roots made by mmdebstrap from Debian's
# packages (as root, or through sudo; a few minutes, most of it downloading). Where JACK 2 and a
# program that uses it (Qtractor) are installed, asking the set-up's package step for JACK 1's
# headers (what FluidSynth's headers used to pull in) stops before anything changes and names
# the packages apt would have removed; the set-up's own packages install there without removing
# any; and on a root without them the same request goes ahead.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/checks.sh
source scripts/lib/packages.sh

install_packages mmdebstrap
work=$(mktemp -d)
clean="$work/clean" jack="$work/jack"
trap 'for root in "$clean" "$jack"; do as_root umount "$root/proc" 2>/dev/null || true; done; as_root rm -rf "$work"' EXIT

# inside ROOT COMMAND...: COMMAND run in ROOT, where the project's scripts are in /velmora.
inside() { local root=$1; shift; as_root chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"; }
# setup_step ROOT NAME...: the set-up's package step in ROOT, as scripts/setup.sh runs it.
setup_step() { local root=$1; shift; inside "$root" bash -c 'source /velmora/scripts/lib/packages.sh && install_packages "$@"' - "$@"; }
installed() { inside "$1" dpkg-query -W -f='${Package} ${Version} ${Status}\n'; }

make_roots() {
    as_root mmdebstrap --quiet --mode=root --variant=apt --skip=cleanup/apt/lists bookworm "$clean" \
        "deb http://deb.debian.org/debian bookworm main" \
        "deb http://deb.debian.org/debian bookworm-updates main" \
        "deb http://deb.debian.org/debian-security bookworm-security main"
    as_root cp -a "$clean" "$jack"
    for root in "$clean" "$jack"; do
        as_root mkdir "$root/velmora"
        as_root cp -r scripts "$root/velmora/"
        as_root mount -t proc proc "$root/proc"
    done
}
install_jack_and_qtractor() {
    inside "$jack" apt-get install -y -qq --no-install-recommends -o Dpkg::Use-Pty=0 jackd2 qtractor >/dev/null
}

refused=$work/refused
refuses_naming_them() {
    installed "$jack" > "$work/before"
    local package
    if setup_step "$jack" libjack-dev > "$refused" 2>&1 || ! grep -q "The set-up never removes a package, and has changed none" "$refused"; then
        cat "$refused"
        return 1
    fi
    for package in jackd2 libjack-jackd2-0 qtractor; do
        grep "^error: to install libjack-dev, apt would remove " "$refused" | grep -qw "$package" || { cat "$refused"; return 1; }
    done
}
changed_nothing() { installed "$jack" | cmp -s - "$work/before"; }
project_packages_remove_nothing() {
    local output
    output=$(inside "$jack" /velmora/scripts/setup.sh --check 2>&1) && grep -q "; nothing to remove$" <<< "$output" ||
        { echo "$output"; return 1; }
}
goes_ahead_without_them() {
    local output
    output=$(setup_step "$clean" libjack-dev 2>&1) && installed "$clean" | grep -q "^libjack-dev .* install ok installed$" ||
        { echo "$output"; return 1; }
}

check "mmdebstrap makes two clean Debian 12 roots from Debian's packages" make_roots
check "apt installs JACK 2 and Qtractor in one" install_jack_and_qtractor
check "there, the set-up's package step refuses JACK 1's headers, naming what apt would remove" refuses_naming_them
check "and changes no package" changed_nothing
check "the set-up's own packages install there without removing any (setup.sh --check)" project_packages_remove_nothing
check "on the root without JACK 2 and Qtractor, the same request goes ahead" goes_ahead_without_them
