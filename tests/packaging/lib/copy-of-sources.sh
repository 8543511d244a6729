# Sourced by the package checks that break things on purpose: they run in a copy of the sources
# as they are (what git knows and does not ignore), a git checkout of the same commit, any change
# not committed here committed there at the same time, so that package.sh takes it for a clean
# checkout and records and dates it as it does the real release; time stamps are kept so that the
# real builds, linked in with use_the_real_builds, stay current. Sourcing it moves into the copy;
# $sources is the original, $stubs a folder outside the copy for stand-in programs, and both go
# when the check ends.

sources=$PWD
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
copy="$scratch/sources"
stubs="$scratch/stubs"
mkdir "$stubs"
git clone -q --shared --no-checkout "$sources" "$copy"
git -C "$copy" checkout -q --detach "$(git rev-parse HEAD)"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp -p --parents -t "$copy"
commit_time=$(git log -1 --format=%cI)
cd "$copy"
git add -A
if ! git diff --cached --quiet; then
    GIT_AUTHOR_DATE=$commit_time GIT_COMMITTER_DATE=$commit_time \
        git -c user.name="Package checks" -c user.email=checks@localhost commit -q -m "The sources as they are"
fi

# The real builds, and the image libraries and their sources.
use_the_real_builds() {
    local tree
    for tree in build build-windows build-linux-deps build-windows-deps; do
        rm -rf "$tree"
        ln -s "$sources/$tree" "$tree"
    done
}

# stub NAME EXIT_CODE MESSAGE: a program of that name in $stubs, which prints MESSAGE on the error
# stream and ends with EXIT_CODE; put $stubs first on the PATH to use it.
stub() {
    printf '#!/bin/sh\necho "%s" >&2\nexit %s\n' "$3" "$2" > "$stubs/$1"
    chmod +x "$stubs/$1"
}

# fails_saying PATTERN COMMAND...: the command fails and says PATTERN.
fails_saying() {
    local pattern=$1 output
    shift
    output=$("$@" 2>&1) && { echo "$output"; return 1; }
    grep -q "$pattern" <<< "$output" || { echo "$output"; return 1; }
}
