#!/usr/bin/env bash
# The Windows installer in dist/, used as a singer and an administrator would, inside a Wine
# session (scripts/with-wine.sh) on a fresh prefix: an install through its pages, each drawn on
# the virtual display; the installed files and the uninstall key; a whole measurement by the
# Windows host tool loading the installed bundle; the guide reachable from the Start menu and
# the key's help link; while the host tool has the module loaded, a silent install and the
# uninstall commands the key registers, the quiet one and the interactive one, each refused with
# exit code 4 and nothing changed; after it exits, the quiet uninstall command removing
# everything, with exit code 0, and its own program and folder right after; setups of an older and a newer
# version made here (an older one refuses, the same one repairs, a newer one upgrades); the key
# of earlier releases replaced, another product's of that name left; an uninstall that leaves
# everything else. Every wait has a deadline.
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
install_dir_windows='C:\Program Files\Tarsel Audio\Velmora'
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velmora"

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
# A Windows program, ended after a deadline.
windows() { within 300 "wine $1" wine "$@"; }
# registered VALUE: runs the command the uninstall key holds in VALUE (UninstallString or
# QuietUninstallString) as Windows runs it, the command line as written, and ends with its exit
# code.
registered() {
    local command
    command=$(registry_value "$1") || return 1
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$command" > "$work/$1.bat"
    windows cmd /c "$(winepath -w "$work/$1.bat")"
}
# The interactive uninstall command while the module is in use: its message says so, Cancel (the
# Escape key) ends it; its exit code.
uninstall_cancelled_in_use() {
    registered UninstallString &
    local uninstall_pid=$! window
    window=$(within 60 "the uninstaller's window" xdotool search --sync --name "^Velmora $version Uninstall\$" | head -n 1)
    [ -n "$window" ] && within 30 "the Escape key" xdotool windowfocus --sync "$window" key Escape
    ends_within 60 "$uninstall_pid"
}
uninstall() { registered QuietUninstallString && within 120 "the uninstaller's remover" wineserver -w; }
setup_of() { echo "$work/Velmora-$1-setup.exe"; }
make_setup() { makensis -V1 -WX -DVERSION="$1" -DSTAGE="$stage" -DOUTFILE="$(setup_of "$1")" packaging/windows/Velmora.nsi; }

# Each page of an interactive install drawn: its window holds many colours, and the welcome
# and finish pages Velmora's own side picture (its plot and grid colours).
pages_are_drawn() {
    local window status=0
    wine "$setup" &
    local setup_pid=$!
    window=$(within 60 "the setup's window" xdotool search --sync --name "^Velmora $version Setup\$" | head -n 1)
    [ -n "$window" ] || return 1
    page_is_drawn "$window" welcome 16181f 2a2d36 || status=1
    within 30 "the Return key" xdotool windowfocus --sync "$window" key Return || status=1
    page_is_drawn "$window" licence || status=1
    within 30 "the Return key" xdotool windowfocus --sync "$window" key Return || status=1
    page_is_drawn "$window" finish 16181f 2a2d36 || status=1
    within 30 "the Return key" xdotool windowfocus --sync "$window" key Return || status=1
    ends_within 120 "$setup_pid" && return "$status"
}
# page_is_drawn WINDOW NAME [RRGGBB...]: waits for the page to settle, then looks at it.
page_is_drawn() {
    local window=$1 name=$2 X Y WIDTH HEIGHT SCREEN WINDOW
    shift 2
    sleep 4
    within 30 "the screenshot" xwd -root -silent > "$work/$name.xwd"
    eval "$(within 30 "the window's geometry" xdotool getwindowgeometry --shell "$window")"
    echo -n "  the $name page: "
    /usr/bin/python3 tests/packaging/lib/window_picture.py "$work/$name.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "$@"
}
installed_beside_the_uninstaller() {
    local file
    for file in LICENSE THIRD-PARTY-NOTICES.txt velmora.ico guide/guide.zh.html guide/guide.en.html guide/images/complete.png; do
        [ -f "$install_dir/$file" ] || { echo "missing $file" >&2; return 1; }
    done
}
has_its_icon() { [ "$(registry_value DisplayIcon)" = "$install_dir_windows\\velmora.ico" ]; }
# The key's help link opens the installed guide (in the setup's language, English here).
help_link_opens_the_guide() {
    [ "$(registry_value HelpLink)" = "$install_dir_windows\\guide\\guide.en.html" ] && [ -f "$install_dir/guide/guide.en.html" ]
}
# The Start menu of every user holds a shortcut to the guide in each language (its target's
# whole path, in the shortcut's 8-bit or UTF-16 strings).
start_menu_opens_the_guides() {
    local language name
    for language in en zh; do
        [ "$language" = en ] && name="Velmora guide" || name="Velmora 使用指南"
        [ -f "$start_menu/$name.lnk" ] &&
            grep -qxF "$install_dir_windows\\guide\\guide.$language.html" <<< "$(strings -a "$start_menu/$name.lnk"; strings -a -el "$start_menu/$name.lnk")" ||
            { echo "no shortcut $name to guide.$language.html" >&2; return 1; }
    done
}
measures_installed_bundle() {
    VELMORA_INSTALLED_BUNDLE='C:\Program Files\Common Files\VST3\Velmora.vst3' \
        within 600 "the Windows integration checks" build/tests/windows/velmora_windows_tests --gtest_brief=1 \
        --gtest_filter='HostTool*:PlayerToolTest.MeasuresTheBuiltPlugInPlayingInTheHostAsTheOfflineAnalysisDoes'
}
# Everything the setup installed is gone: the bundle, the key, the shortcuts, and, within 30 s
# (its remover deletes it once it has ended), the uninstaller and its folder.
all_gone() {
    local _
    for _ in $(seq 30); do
        [ -e "$install_dir" ] || break
        sleep 1
    done
    [ ! -e "$installed" ] && has_no_key && [ ! -e "$start_menu" ] && [ ! -e "$install_dir" ] ||
        { ls -R "$install_dir" "$start_menu" 2>&1 | head >&2; return 1; }
}
# The Windows host tool plays a long tone through the installed bundle, which it keeps loaded
# until it is stopped; this returns once the plug-in answers on the link.
load_the_installed_module() {
    wine "$(host_tool_of build-windows)" stream 'C:\Program Files\Common Files\VST3\Velmora.vst3' \
        --tone 200:-20:600 --realtime >/dev/null 2>&1 &
    host_pid=$!
    local _
    for _ in $(seq 60); do
        within 10 "the player's discovery" build/tools/player/velmora_player discover >/dev/null 2>&1 && return 0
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
check "the uninstall key's help link opens the installed guide" help_link_opens_the_guide
check "the Start menu opens the guide in English and in Chinese" start_menu_opens_the_guides
check "the Windows host tool loads the installed bundle and measures" measures_installed_bundle

check "the Windows host tool keeps the installed module loaded" load_the_installed_module
check "a silent install over the module in use ends with exit code 4" exits_with 4 windows "$setup" /S
check "and changes neither the bundle nor the key" unchanged "$version"
check "the key's quiet uninstall command, with the module in use, ends with exit code 4" exits_with 4 registered QuietUninstallString
check "and changes neither the bundle nor the key" unchanged "$version"
check "the key's interactive uninstall command says so; cancelled, it ends with exit code 4" exits_with 4 uninstall_cancelled_in_use
check "and changes neither the bundle nor the key" unchanged "$version"
stop_the_host
check "once the host has exited, a silent install succeeds" windows "$setup" /S
check "and the bundle is the shipped one" unchanged "$version"

check "a setup of an older version is made" make_setup 0.0.1
check "a setup of a newer version is made" make_setup 99.0.0
check "the older version's setup refuses with exit code 3" exits_with 3 windows "$(setup_of 0.0.1)" /S
check "and changes nothing" unchanged "$version"
touch "$installed/Contents/x86_64-win/left-by-a-damaged-install.dll"
check "the same version installs again, as a repair" windows "$setup" /S
check "the repaired bundle is the shipped one, with nothing stale" is_shipped_bundle
check "the newer version's setup upgrades" windows "$(setup_of 99.0.0)" /S
check "the key holds the newer version" is_value DisplayVersion 99.0.0
check "this release's setup then refuses with exit code 3" exits_with 3 windows "$setup" /S
check "and leaves the newer version" is_value DisplayVersion 99.0.0

check "the key's quiet uninstall command ends with exit code 0" exits_with 0 registered QuietUninstallString
check "and has removed the bundle, the key, the shortcuts, the uninstaller and its folder" all_gone

check "an earlier release is stood in: its key, under the product's name" \
    windows reg add "$earlier_uninstall_key" /v DisplayVersion /d 0.2.1 /f
check "with its publisher" windows reg add "$earlier_uninstall_key" /v Publisher /d "Tarsel Audio" /f
check "the setup installs over it" windows "$setup" /S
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
check "another product's key under the name Velmora" windows reg add "$earlier_uninstall_key" /v DisplayVersion /d 99.0.0 /f
check "with its own publisher" windows reg add "$earlier_uninstall_key" /v Publisher /d "Another Company" /f
check "the setup installs beside it, not taking its version for Velmora's" windows "$setup" /S
check "and leaves that key" is_another_products_key
check "a silent uninstall" uninstall
check "leaves that key too" is_another_products_key
