#!/usr/bin/env bash
# The Debian packages in dist/, used as an administrator would: lintian finds no error, dpkg
# installs them, the host tool's integration checks pass on /usr/lib/vst3/Velmora.vst3, the
# packaged tools run, the guide and the notices are in the documentation folder, and dpkg
# removes them again. (tests/packaging/clean-system.sh installs them on a clean system.)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source scripts/lib/packages.sh
source tests/packaging/lib/lintian.sh

version=$(project_version)
packages=("dist/velmora_${version}_amd64.deb" "dist/velmora-tools_${version}_amd64.deb")
installed=/usr/lib/vst3/Velmora.vst3

passes_integration_checks() {
    VELMORA_INSTALLED_BUNDLE=$installed build/tests/velmora_process_tests --gtest_brief=1 \
        --gtest_filter='HostTool*:PlayerToolTest.MeasuresTheBuiltPlugInPlayingInTheHostAsTheOfflineAnalysisDoes'
}
packaged_host_loads_it() { /usr/bin/velmora_host info "$installed" | grep -q '^name: Velmora$'; }
packaged_player_runs() { /usr/bin/velmora_player --help >/dev/null; }
is_removed() { ! dpkg-query -W velmora velmora-tools >/dev/null 2>&1 && [ ! -e "$installed" ] && [ ! -e /usr/bin/velmora_host ]; }

trap 'as_root dpkg -r velmora-tools velmora >/dev/null 2>&1 || true' EXIT
check "lintian reports no errors" lintian_finds_no_error "${packages[@]}"
check "dpkg installs both packages" as_root dpkg -i "${packages[@]}"
check "the bundle is in the system VST3 folder" test -f "$installed/Contents/x86_64-linux/Velmora.so"
check "the host tool's integration checks pass on the installed bundle" passes_integration_checks
check "the packaged host tool loads the installed bundle" packaged_host_loads_it
check "the packaged player runs" packaged_player_runs
check "the guide and the notices are in the documentation folder" \
    test -f /usr/share/doc/velmora/guide/guide.zh.html -a -f /usr/share/doc/velmora/THIRD-PARTY-NOTICES.txt -a -f /usr/share/doc/velmora-tools/THIRD-PARTY-NOTICES.txt
check "dpkg removes both packages" as_root dpkg -r velmora-tools velmora
check "nothing of them is left" is_removed
