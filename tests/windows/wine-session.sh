#!/usr/bin/env bash
# How ctest runs the Windows tests' program (its CROSSCOMPILING_EMULATOR): each test in a Wine
# session of its own (scripts/with-wine.sh), for the Windows programs it starts. Listing the
# tests needs no Wine.
set -euo pipefail
case " $* " in
    *" --gtest_list_tests "*) exec "$@" ;;
esac
exec "$(dirname "$0")/../../scripts/with-wine.sh" "$@"
