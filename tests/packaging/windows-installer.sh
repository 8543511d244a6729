#!/usr/bin/env bash
# The Windows installer in dist/, used as an administrator would, inside a Wine session
# (scripts/with-wine.sh) on a fresh prefix: silent install, the installed bundle, its uninstall
# key, a whole measurement by the Windows host tool loading the installed bundle against the
# Linux reference player, an install over an older one, and a silent uninstall.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh

version=$(project_version)
setup="dist/Velmora-$version-windows-x64-setup.exe"
drive_c="$WINEPREFIX/drive_c"
vst3_folder="$drive_c/Program Files/Common Files/VST3"
installed="$vst3_folder/Velmora.vst3"
uninstaller="$drive_c/Program Files/Tarsel Audio/Velmora/Uninstall Velmora.exe"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'

registry_value() {
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}
is_value() { [ "$(registry_value "$1")" = "$2" ]; }
has_no_key() { ! wine reg query "$key" >/dev/null 2>&1; }
is_built_bundle() { diff -r "$(bundle_of build-windows)" "$installed" >/dev/null; }
# NSIS's uninstaller runs a copy of itself and returns at once; the Wine session ends with it.
uninstall() { wine "$uninstaller" /S && wineserver -w; }
measures_installed_bundle() {
    VELMORA_INSTALLED_BUNDLE='C:\Program Files\Common Files\VST3\Velmora.vst3' \
        build/tests/windows/velmora_windows_tests --gtest_brief=1 \
        --gtest_filter='HostTool*:PlayerToolTest.MeasuresTheBuiltPlugInPlayingInTheHostAsTheOfflineAnalysisDoes'
}

check "silent install" wine "$setup" /S
check "the bundle is at the 64-bit Common Files path, byte-identical to the built one" is_built_bundle
check "the uninstall key names the product" is_value DisplayName Velmora
check "the uninstall key names the publisher" is_value Publisher "Tarsel Audio"
check "the uninstall key holds the version" is_value DisplayVersion "$version"
check "the uninstall key holds the size" test "$(registry_value EstimatedSize)" != ""
check "the Windows host tool loads the installed bundle and measures" measures_installed_bundle

touch "$installed/Contents/x86_64-win/left-by-an-older-version.dll"
check "installing again over an older version" wine "$setup" /S
check "the bundle installed again is the built one, with nothing stale" is_built_bundle

echo "a user's own file" > "$vst3_folder/notes.txt"
mkdir -p "$vst3_folder/Other.vst3" && echo "another plug-in" > "$vst3_folder/Other.vst3/module"
check "silent uninstall" uninstall
check "the bundle is gone" test ! -e "$installed"
check "the uninstall key is gone" has_no_key
check "the uninstaller's folder is gone" test ! -e "$(dirname "$uninstaller")"
check "a file beside the bundle stays" test -f "$vst3_folder/notes.txt"
check "another plug-in stays" test -f "$vst3_folder/Other.vst3/module"
