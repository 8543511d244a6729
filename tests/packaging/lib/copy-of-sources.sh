# Sourced by the package checks that break things on purpose: they run in a copy of the sources
# as they are (what git knows and does not ignore), time stamps kept so that the real builds,
# linked in with use_the_real_builds, stay current. Sourcing it moves into the copy; $sources is
# the original, and the copy goes when the check ends.

sources=$PWD
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
git ls-files -z --cached --others --exclude-standard | xargs -0 cp -p --parents -t "$copy"
cd "$copy"

use_the_real_builds() {
    rm -rf build build-windows
    ln -s "$sources/build" build
    ln -s "$sources/build-windows" build-windows
}

# fails_saying PATTERN COMMAND...: the command fails and says PATTERN.
fails_saying() {
    local pattern=$1 output
    shift
    output=$("$@" 2>&1) && { echo "$output"; return 1; }
    grep -q "$pattern" <<< "$output" || { echo "$output"; return 1; }
}
