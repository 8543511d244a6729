# Sourced by the setup scripts: install_packages installs, with apt-get, those of the named Debian
# packages that are not installed yet (as root, or through sudo). It never removes a package:
# when apt would remove any to install them (another program's JACK, say), it stops before
# changing anything and names them.
#
# A name may offer alternatives, "a|b": either one installed will do; else the first that apt
# can install without removing anything is installed.

install_packages() {
    local wanted=() plan
    plan_packages "$@"
    [ ${#wanted[@]} -gt 0 ] || return 0
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-remove --no-install-recommends "${wanted[@]}"
}

# plan_packages NAME...: sets `wanted` to the packages install_packages would install (after an
# apt-get update when there are any) and stops, changing nothing, when apt would remove packages
# to install them.
plan_packages() {
    local name missing=() removed
    wanted=()
    for name in "$@"; do
        any_installed "$name" || missing+=("$name")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    as_root apt-get update -qq
    for name in "${missing[@]}"; do
        wanted+=("$(first_without_removals "$name")")
    done
    removed=$(removals "${wanted[@]}")
    if [ -n "$removed" ]; then
        echo "error: to install ${wanted[*]}, apt would remove $removed." >&2
        echo "The set-up never removes a package, and has changed none. apt's whole plan:" >&2
        echo "    apt-get install --simulate --no-install-recommends ${wanted[*]}" >&2
        echo "Decide what to keep, then run the set-up again once apt can install these without removing any." >&2
        exit 1
    fi
}

# any_installed "a|b": whether a or b is installed.
any_installed() {
    local package
    for package in ${1//|/ }; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" && return 0
    done
    return 1
}

# first_without_removals "a|b": a, unless installing a would remove a package and b would not.
first_without_removals() {
    local package
    [[ $1 == *"|"* ]] || { echo "$1"; return; }
    for package in ${1//|/ }; do
        [ -n "$(removals "$package")" ] || { echo "$package"; return; }
    done
    echo "${1%%|*}"
}

# removals PACKAGE...: the packages, on one line, apt would remove to install PACKAGE... (none
# when apt cannot install them at all: the install then fails with apt's own words).
removals() {
    { apt-get install --simulate --no-install-recommends -qq "$@" 2>/dev/null || true; } | sed -n 's/^Remv \([^ ]*\) .*/\1/p' | sort | paste -sd ' '
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
