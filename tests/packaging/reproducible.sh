#!/usr/bin/env bash
# scripts/package.sh run again on the same builds and sources gives the same bytes in every file
# of dist/: every time stamp, the manual pages' dates included, is the last commit's.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/checks.sh

before=$(mktemp -d)
trap 'rm -rf "$before"' EXIT
cp -a dist/. "$before/"
packages_again() { scripts/package.sh >/dev/null; }
same_bytes() { diff -r "$before" dist; }

check "the release is made again" packages_again
check "every file of dist/ has the same bytes as before" same_bytes
