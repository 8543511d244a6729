; The Windows installer of Velmora, built with NSIS by scripts/package.sh:
;   makensis -DVERSION=X.Y.Z -DSTAGE=<folder> -DOUTFILE=<setup.exe> Velmora.nsi
; STAGE holds Velmora.vst3, LICENSE, THIRD-PARTY-NOTICES.txt, the singer's guide (guide\) and the
; installer's own icon and side picture (velmora.ico, wizard.bmp).
;
; It installs the VST3 bundle into the 64-bit Common Files folder, where every Windows VST3 host
; looks, and beside the uninstaller the licence, the notices and the guide, which the Start menu
; and the uninstall entry's help link open; it registers an uninstaller that removes exactly what
; was installed. /S installs and uninstalls silently.
;
; Before it changes anything, the installer and the uninstaller make sure that no program has
; the installed module loaded (Windows cannot replace or delete a module in use), and the
; installer that it is not older than the installed version. If either does not hold:
; interactively a message (Retry/Cancel for a module in use); silently nothing changes and the
; exit code says why. Exit codes: 0 done, 1 cancelled by the user, 2 aborted, 3 a newer version
; is installed, 4 the module is in use. The uninstall commands registered run the uninstaller in
; place, so that these codes reach whoever runs them (see UNINSTALL_COMMAND).
;
; The installer itself is a 64-bit program: 32-bit Windows refuses to start it with its own "not
; compatible with this version of Windows" message, and it sees the 64-bit registry and folders
; without redirection.

Unicode true
Target amd64-unicode
ManifestDPIAware true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Velmora"
!define PUBLISHER "Tarsel Audio"
; The key is named by the plug-in's bundle id, which no other product uses. Setups made before it
; was (test builds of 0.2.2) used the product's name alone; that key is read and replaced.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\com.tarselaudio.velmora"
!define EARLIER_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PLUGIN_DIR "$COMMONFILES64\VST3\${PRODUCT}.vst3"
!define MODULE "${PLUGIN_DIR}\Contents\x86_64-win\${PRODUCT}.vst3"
!define UNINSTALLER "Uninstall ${PRODUCT}.exe"
; Started as Windows starts a program, NSIS's uninstaller runs a copy of itself from the temporary
; folder and ends at once with exit code 0, whatever the copy then does. "_?=" and the folder
; (read only last, and unquoted) run it in place instead, so the registered commands, the one
; "Installed apps" runs and the quiet one deployment tools run, end with the uninstaller's own
; exit code; a copy of it then removes it (see REMOVER).
!define UNINSTALL_COMMAND '"$INSTDIR\${UNINSTALLER}"'
!define IN_PLACE "_?=$INSTDIR"
; A running program's file cannot be deleted, so the uninstaller run in place leaves a copy of
; itself by this name in the temporary folder, which deletes it and its folder once it has ended.
!define REMOVER "Velmora uninstaller remover.exe"
!define START_MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define GUIDE_SHORTCUT_EN "${START_MENU_FOLDER}\Velmora guide.lnk"
!define GUIDE_SHORTCUT_ZH "${START_MENU_FOLDER}\Velmora 使用指南.lnk"
!define EXIT_NEWER_INSTALLED 3
!define EXIT_MODULE_IN_USE 4

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PUBLISHER}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GPL-3.0"

!define MUI_ICON "${STAGE}\velmora.ico"
!define MUI_UNICON "${STAGE}\velmora.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${STAGE}\wizard.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${STAGE}\wizard.bmp"
!define MUI_FINISHPAGE_TEXT "$(FinishText)"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\guide\$(GuideFile)"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "$(OpenGuide)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_LINK "$(NoticesLink)"
!define MUI_FINISHPAGE_LINK_LOCATION "$INSTDIR\THIRD-PARTY-NOTICES.txt"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString FinishText ${LANG_ENGLISH} "Velmora is installed in$\r$\n${PLUGIN_DIR}.$\r$\n$\r$\nLet your host scan its plug-ins again (or restart it) to find Velmora."
LangString FinishText ${LANG_SIMPCHINESE} "Velmora 已安装到$\r$\n${PLUGIN_DIR}。$\r$\n$\r$\n请让宿主软件重新扫描插件（或重新启动宿主），以便找到 Velmora。"
LangString OpenGuide ${LANG_ENGLISH} "Open the singer's guide"
LangString OpenGuide ${LANG_SIMPCHINESE} "打开歌手使用指南"
LangString GuideFile ${LANG_ENGLISH} "guide.en.html"
LangString GuideFile ${LANG_SIMPCHINESE} "guide.zh.html"
LangString NoticesLink ${LANG_ENGLISH} "Third-party notices"
LangString NoticesLink ${LANG_SIMPCHINESE} "第三方许可声明"
LangString ModuleInUse ${LANG_ENGLISH} "Velmora is in use: a program has it loaded, so Windows cannot replace or remove it.$\r$\n$\r$\nClose every program that uses Velmora, such as your host, then retry."
LangString ModuleInUse ${LANG_SIMPCHINESE} "Velmora 正在使用中：有程序加载了它，Windows 无法替换或删除。$\r$\n$\r$\n请关闭所有使用 Velmora 的程序（例如宿主软件），然后重试。"
LangString NewerInstalled ${LANG_ENGLISH} "Velmora $InstalledVersion is installed, newer than this setup's ${VERSION}. Nothing was changed.$\r$\n$\r$\nTo go back to ${VERSION}, uninstall Velmora first."
LangString NewerInstalled ${LANG_SIMPCHINESE} "已安装的 Velmora $InstalledVersion 比本安装程序的 ${VERSION} 更新，未做任何更改。$\r$\n$\r$\n如需换回 ${VERSION}，请先卸载 Velmora。"

Var InstalledVersion ; "" when none is installed

; The installed version, from this key or the one earlier releases wrote.
!macro READ_INSTALLED_VERSION
    ReadRegStr $InstalledVersion HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $InstalledVersion == ""
        ReadRegStr $0 HKLM "${EARLIER_UNINSTALL_KEY}" "Publisher"
        ${If} $0 == "${PUBLISHER}"
            ReadRegStr $InstalledVersion HKLM "${EARLIER_UNINSTALL_KEY}" "DisplayVersion"
        ${EndIf}
    ${EndIf}
!macroend

; The key earlier releases wrote is removed only when it is theirs: another product may go by
; the same name.
!macro DELETE_EARLIER_KEY
    ReadRegStr $0 HKLM "${EARLIER_UNINSTALL_KEY}" "Publisher"
    ${If} $0 == "${PUBLISHER}"
        DeleteRegKey HKLM "${EARLIER_UNINSTALL_KEY}"
    ${EndIf}
!macroend

; Waits, with Retry and Cancel, until no program has the installed module loaded: a loaded module
; cannot be opened for writing. Cancel (and /S) ends the run before anything changed.
!macro REFUSE_WHILE_MODULE_IS_LOADED
    ${Do}
        ${IfNot} ${FileExists} "${MODULE}"
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 "${MODULE}" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ModuleInUse)" /SD IDCANCEL IDRETRY +3
        SetErrorLevel ${EXIT_MODULE_IN_USE}
        Quit
    ${Loop}
!macroend

Function .onInit
    SetRegView 64
    !insertmacro READ_INSTALLED_VERSION
    ${If} $InstalledVersion != ""
        ${VersionCompare} "${VERSION}" "$InstalledVersion" $0
        ${If} $0 == 2 ; the installed one is newer; the same version installs again as a repair
            MessageBox MB_OK|MB_ICONSTOP "$(NewerInstalled)" /SD IDOK
            SetErrorLevel ${EXIT_NEWER_INSTALLED}
            Quit
        ${EndIf}
    ${EndIf}
    !insertmacro REFUSE_WHILE_MODULE_IS_LOADED
FunctionEnd

Section "${PRODUCT}"
    !insertmacro REFUSE_WHILE_MODULE_IS_LOADED ; again: a host may have started since
    ; An older version is replaced in place: its bundle goes first, so that no stale file stays.
    RMDir /r "${PLUGIN_DIR}"
    SetOutPath "${PLUGIN_DIR}"
    File /r "${STAGE}\Velmora.vst3\*"

    SetOutPath "$INSTDIR"
    File "${STAGE}\LICENSE" "${STAGE}\THIRD-PARTY-NOTICES.txt" "${STAGE}\velmora.ico"
    RMDir /r "$INSTDIR\guide"
    SetOutPath "$INSTDIR\guide"
    File /r "${STAGE}\guide\*"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; The guide, in both languages, from the Start menu of every user.
    SetShellVarContext all
    CreateDirectory "${START_MENU_FOLDER}"
    CreateShortCut "${GUIDE_SHORTCUT_EN}" "$INSTDIR\guide\guide.en.html"
    CreateShortCut "${GUIDE_SHORTCUT_ZH}" "$INSTDIR\guide\guide.zh.html"

    !insertmacro DELETE_EARLIER_KEY
    ${GetSize} "${PLUGIN_DIR}" "/S=0K" $0 $1 $2
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velmora.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "${PLUGIN_DIR}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "HelpLink" "$INSTDIR\guide\$(GuideFile)"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '${UNINSTALL_COMMAND} ${IN_PLACE}'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '${UNINSTALL_COMMAND} /S ${IN_PLACE}'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    SetRegView 64
    ${If} $EXEFILE == "${REMOVER}"
        Call un.RemoveUninstaller
    ${EndIf}
    !insertmacro REFUSE_WHILE_MODULE_IS_LOADED
FunctionEnd

; The remover: waits (up to 30 s) until the uninstaller has ended and its file can be deleted,
; deletes it and its folder, and ends; its own file goes at the next restart.
Function un.RemoveUninstaller
    ${For} $0 1 60
        ClearErrors
        Delete "$INSTDIR\${UNINSTALLER}"
        ${IfNot} ${Errors}
            ${Break}
        ${EndIf}
        Sleep 500
    ${Next}
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."
    Delete /REBOOTOK "$EXEPATH"
    Quit
FunctionEnd

; Only what the installer put there: the bundle, the files beside the uninstaller, the shortcuts
; and the key. Other plug-ins and anything else in the VST3 folder stay.
Section "Uninstall"
    !insertmacro REFUSE_WHILE_MODULE_IS_LOADED
    RMDir /r "${PLUGIN_DIR}"
    RMDir /r "$INSTDIR\guide"
    Delete "$INSTDIR\LICENSE"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    Delete "$INSTDIR\velmora.ico"
    SetShellVarContext all
    Delete "${GUIDE_SHORTCUT_EN}"
    Delete "${GUIDE_SHORTCUT_ZH}"
    RMDir "${START_MENU_FOLDER}"
    ; Run in place, the uninstaller cannot delete its own file: the remover does, once it has ended.
    ClearErrors
    Delete "$INSTDIR\${UNINSTALLER}"
    ${If} ${Errors}
        CopyFiles /SILENT "$EXEPATH" "$TEMP\${REMOVER}"
        Exec '"$TEMP\${REMOVER}" ${IN_PLACE}'
    ${EndIf}
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.."
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    !insertmacro DELETE_EARLIER_KEY
SectionEnd
