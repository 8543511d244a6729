#!/usr/bin/env bash
# The Windows installer in dist/, used as a singer and an administrator would, inside a Wine
# session (scripts/with-wine.sh) on a fresh prefix: an install through its pages, each drawn on
# the virtual display; the installed files and the uninstall key; a whole measurement by the
# Windows host tool loading the installed bundle; a silent install and uninstall while the host
# tool has the module loaded (refused, nothing changed) and after it exits; setups of an older
# and a newer version made here (an older one refuses, the same one repairs, a newer one
# upgrades); the key of earlier releases replaced, another product's of that name left; a silent
# uninstall that leaves everything else.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/builds.sh
source scripts/lib/checks.sh
source tests/packaging/lib/registry.sh

version=$(project_version)
setup="dist/Velmora-$version-windows-x64-setup.exe"
drive_c="$WINEPREFIX/drive_c"
vst3_folder="$drive_c/Program Files/Common Files/VST3"
installed="$vst3_folder/Velmora.vst3"
install_dir="$drive_c/Program Files/Tarsel Audio/Velmora"
uninstaller_windows_path='C:\Program Files\Tarsel Audio\Velmora\Uninstall Velmora.exe'

work=$(mktemp -d)
host_pid=
trap '[ -z "$host_pid" ] || kill "$host_pid" 2>/dev/null; rm -rf "$work"' EXIT
# What the release ships, unpacked from the zip: the bundle to compare with, and the stage of
# the setups of other versions made here.
(cd "$work" && cmake -E tar xf "$OLDPWD/dist/Velmora-$version-windows-x64.zip")
stage="$work/Velmora-$version-windows-x64"
build/tools/render/velmora_render installer "$stage"

is_shipped_bundle() { diff -r "$stage/Velmora.vst3" "$installed" >/dev/null; }
# exits_with CODE COMMAND...: the command ends with exactly this exit code.
exits_with() {
    local expected=$1 status=0
    shift
    "$@" || status=$?
    [ "$status" -eq "$expected" ] || { echo "exit code $status, not $expected" >&2; return 1; }
}
# The uninstaller as a script runs it, in place, so that its exit code comes back (NSIS's
# uninstaller otherwise runs a copy of itself and returns at once). NSIS reads "_?=" only
# unquoted, so a batch file gives the command line as written.
uninstall_in_place() {
    printf '@"%s" /S _?=%s\r\n@exit /b %%errorlevel%%\r\n' "$uninstaller_windows_path" 'C:\Program Files\Tarsel Audio\Velmora' \
        > "$work/uninstall.bat"
    wine cmd /c "$(winepath -w "$work/uninstall.bat")"
}
# The uninstaller as Windows starts it; the Wine session ends with its copy.
uninstall() { wine "$install_dir/Uninstall Velmora.exe" /S && wineserver -w; }
setup_of() { echo "$work/Velmora-$1-setup.exe"; }
make_setup() { makensis -V1 -WX -DVERSION="$1" -DSTAGE="$stage" -DOUTFILE="$(setup_of "$1")" packaging/windows/Velmora.nsi; }

# Each page of an interactive install drawn: its window holds many colours, and the welcome
# and finish pages Velmora's own side picture (its plot and grid colours).
pages_are_drawn() {
    local window status=0
    wine "$setup" &
    local setup_pid=$!
    window=$(timeout 60 xdotool search --sync --name "^Velmora $version Setup\$" | head -n 1)
    [ -n "$window" ] || return 1
    page_is_drawn "$window" welcome 16181f 2a2d36 || status=1
    xdotool windowfocus --sync "$window" key Return
    page_is_drawn "$window" licence || status=1
    xdotool windowfocus --sync "$window" key Return
    page_is_drawn "$window" finish 16181f 2a2d36 || status=1
    xdotool windowfocus --sync "$window" key Return
    wait "$setup_pid" && return "$status"
}
# page_is_drawn WINDOW NAME [RRGGBB...]: waits for the page to settle, then looks at it.
page_is_drawn() {
    local window=$1 name=$2 X Y WIDTH HEIGHT SCREEN WINDOW
    shift 2
    sleep 4
    xwd -root -silent > "$work/$name.xwd"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo -n "  the $name page: "
    /usr/bin/python3 tests/packaging/lib/window_picture.py "$work/$name.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@"
}
installed_beside_the_uninstaller() {
    local file
    for file in LICENSE THIRD-PARTY-NOTICES.txt velmora.ico guide/guide.zh.html guide/guide.en.html guide/images/complete.png; do
        [ -f "$install_dir/$file" ] || { echo "missing $file" >&2; return 1; }
    done
}
has_its_icon() { [ "$(registry_value DisplayIcon)" = 'C:\Program Files\Tarsel Audio\Velmora\velmora.ico' ]; }
measures_installed_bundle() {
    VELMORA_INSTALLED_BUNDLE='C:\Program Files\Common Files\VST3\Velmora.vst3' \
        build/tests/windows/velmora_windows_tests --gtest_brief=1 \
        --gtest_filter='HostTool*:PlayerToolTest.MeasuresTheBuiltPlugInPlayingInTheHostAsTheOfflineAnalysisDoes'
}
# The Windows host tool plays a long tone through the installed bundle, which it keeps loaded
# until it is stopped; this returns once the plug-in answers on the link.
load_the_installed_module() {
    wine "$(host_tool_of build-windows)" stream 'C:\Program Files\Common Files\VST3\Velmora.vst3' \
        --tone 200:-20:600 --realtime >/dev/null 2>&1 &
    host_pid=$!
    local _
    for _ in $(seq 60); do
        build/tools/player/velmora_player discover >/dev/null 2>&1 && return 0
        sleep 1
    done
    return 1
}
stop_the_host() { kill "$host_pid" && wait "$host_pid" || true; host_pid=; }
unchanged() { is_shipped_bundle && is_value DisplayVersion "$1"; }

check "the setup program is DPI-aware" grep -aq '<dpiAware[^>]*>true</dpiAware>' "$setup"
check "the welcome, licence and finish pages are drawn as it installs" pages_are_drawn
check "the bundle is at the 64-bit Common Files path, as the zip ships it" is_shipped_bundle
check "the licence, the notices and the guide are beside the uninstaller" installed_beside_the_uninstaller
check "the uninstall key names the product" is_value DisplayName Velmora
check "the uninstall key names the publisher" is_value Publisher "Tarsel Audio"
check "the uninstall key holds the version" is_value DisplayVersion "$version"
check "the uninstall key shows Velmora's icon" has_its_icon
check "the uninstall key holds the size" test "$(registry_value EstimatedSize)" != ""
check "the Windows host tool loads the installed bundle and measures" measures_installed_bundle

check "the Windows host tool keeps the installed module loaded" load_the_installed_module
check "a silent install over the module in use ends with exit code 4" exits_with 4 wine "$setup" /S
check "and changes neither the bundle nor the key" unchanged "$version"
check "a silent uninstall of the module in use ends with exit code 4" exits_with 4 uninstall_in_place
check "and changes neither the bundle nor the key" unchanged "$version"
stop_the_host
check "once the host has exited, a silent install succeeds" wine "$setup" /S
check "and the bundle is the shipped one" unchanged "$version"

check "a setup of an older version is made" make_setup 0.0.1
check "a setup of a newer version is made" make_setup 99.0.0
check "the older version's setup refuses with exit code 3" exits_with 3 wine "$(setup_of 0.0.1)" /S
check "and changes nothing" unchanged "$version"
touch "$installed/Contents/x86_64-win/left-by-a-damaged-install.dll"
check "the same version installs again, as a repair" wine "$setup" /S
check "the repaired bundle is the shipped one, with nothing stale" is_shipped_bundle
check "the newer version's setup upgrades" wine "$(setup_of 99.0.0)" /S
check "the key holds the newer version" is_value DisplayVersion 99.0.0
check "this release's setup then refuses with exit code 3" exits_with 3 wine "$setup" /S
check "and leaves the newer version" is_value DisplayVersion 99.0.0

check "a silent uninstall" uninstall
check "the bundle is gone" test ! -e "$installed"
check "the uninstall key is gone" has_no_key
check "the uninstaller's folder is gone" test ! -e "$install_dir"

check "an earlier release is stood in: its key, under the product's name" \
    wine reg add "$earlier_uninstall_key" /v DisplayVersion /d 0.2.1 /f
check "with its publisher" wine reg add "$earlier_uninstall_key" /v Publisher /d "Tarsel Audio" /f
check "the setup installs over it" wine "$setup" /S
check "the earlier key is replaced by this one" has_no_key "$earlier_uninstall_key"
check "this one holds the version" is_value DisplayVersion "$version"

echo "a user's own file" > "$vst3_folder/notes.txt"
mkdir -p "$vst3_folder/Other.vst3" && echo "another plug-in" > "$vst3_folder/Other.vst3/module"
check "a silent uninstall" uninstall
check "the bundle is gone" test ! -e "$installed"
check "the uninstall key is gone" has_no_key
check "a file beside the bundle stays" test -f "$vst3_folder/notes.txt"
check "another plug-in stays" test -f "$vst3_folder/Other.vst3/module"

# Another product's key under the name earlier releases used: neither read nor removed.
is_another_products_key() {
    local publisher
    publisher=$(registry_value Publisher "$earlier_uninstall_key") && [ "$publisher" = "Another Company" ]
}
check "another product's key under the name Velmora" wine reg add "$earlier_uninstall_key" /v DisplayVersion /d 99.0.0 /f
check "with its own publisher" wine reg add "$earlier_uninstall_key" /v Publisher /d "Another Company" /f
check "the setup installs beside it, not taking its version for Velmora's" wine "$setup" /S
check "and leaves that key" is_another_products_key
check "a silent uninstall" uninstall
check "leaves that key too" is_another_products_key
