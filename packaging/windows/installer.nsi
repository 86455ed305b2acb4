; The Windows installer: the programs of the portable zip, a Start menu
; entry, the .tvr file type, optionally tavrel.exe's folder on the PATH, and an
; uninstaller in the system's list of programs that removes what this added.
;
; Made by scripts/make-installer.sh with Debian's NSIS, which passes:
;   VERSION    the program's version (1.0.0)
;   PUBLISHER  the maker's name, as in the Debian package
;   STAGE      the folder of the programs as the zip holds them
;   FILES      an include file with the uninstaller's list of those files
;   ICON       the program's icon (.ico)
;   OUTFILE    the installer to write
;   COMPRESSOR optionally, NSIS's compressor (solid LZMA without it)
;
; For the current user without administrator rights (the user's programs
; folder, HKCU); for all users (Program Files, HKLM) when run as
; administrator. Scripted installs: /S silent, /D=FOLDER the folder (last on
; the command line, unquoted), /AddToPath puts tavrel.exe's folder on the
; PATH, /CurrentUser keeps an administrator's install to themselves.
; The uninstaller takes /S.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
; The smallest download by default; a test's throwaway installer may ask for
; a quicker one.
!ifndef COMPRESSOR
    !define COMPRESSOR "/SOLID lzma"
!endif
SetCompressor ${COMPRESSOR}

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include StrFunc.nsh
!include WinMessages.nsh

${StrStr}
${UnStrRep}

!define PRODUCT "Tavrel Configurator"
!define PROGRAM "tavrel-configurator.exe"
!define UNINSTALLER "uninstall.exe"
!define PROGID "Tavrel.Configuration"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TavrelConfigurator"
!define USER_ENVIRONMENT "Environment"
!define SYSTEM_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; SHChangeNotify: file associations changed.
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The installer speaks the system's language: Russian on a Russian Windows,
; English otherwise (the first language is the default).
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString SectionProgram ${LANG_ENGLISH} "${PRODUCT}"
LangString SectionProgram ${LANG_RUSSIAN} "${PRODUCT}"
LangString SectionPath ${LANG_ENGLISH} "Add tavrel.exe to PATH (command line)"
LangString SectionPath ${LANG_RUSSIAN} "Добавить tavrel.exe в PATH (командная строка)"
LangString TypeName ${LANG_ENGLISH} "Tavrel configuration"
LangString TypeName ${LANG_RUSSIAN} "Конфигурация Tavrel"
LangString NotAdmin ${LANG_ENGLISH} "Installing for all users needs administrator rights: start the installer as administrator."
LangString NotAdmin ${LANG_RUSSIAN} "Для установки для всех пользователей нужны права администратора: запустите установщик от имени администратора."

LangString UnNotAdmin ${LANG_ENGLISH} "${PRODUCT} is installed for all users: start its uninstaller as administrator."
LangString UnNotAdmin ${LANG_RUSSIAN} "${PRODUCT} установлена для всех пользователей: запустите её удаление от имени администратора."

Var AllUsers

; Where this mode's files, shortcuts and keys go.
!macro UseMode un
Function ${un}UseMode
    ${If} $AllUsers == 1
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd
!macroend
!insertmacro UseMode ""
!insertmacro UseMode "un."

Section "!$(SectionProgram)" SectionProgramId
    SectionIn RO
    ; An earlier version goes first, by its own uninstaller: what it added
    ; and nothing else, wherever it was installed.
    ReadRegStr $R0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
        ExecWait '"$R0\${UNINSTALLER}" /S _?=$R0'
        Delete "$R0\${UNINSTALLER}"
        RMDir "$R0"
    ${EndIf}

    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; The Start menu entry; with the working folder the user's documents
    ; rather than the program's.
    SetOutPath "$DOCUMENTS"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
    SetOutPath "$INSTDIR"

    ; The file type: .tvr opens in the configurator with the file loaded.
    WriteRegStr SHCTX "Software\Classes\.tvr" "" "${PROGID}"
    WriteRegStr SHCTX "Software\Classes\.tvr\OpenWithProgids" "${PROGID}" ""
    WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "$(TypeName)"
    WriteRegStr SHCTX "Software\Classes\${PROGID}" "FriendlyTypeName" "$(TypeName)"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\${PROGRAM},0"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

    ; The entry in the system's list of programs.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "PathEntry" 0
    ${GetSize} "$INSTDIR" "/S=0K" $R1 $R2 $R3
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $R1
SectionEnd

; The PATH of the user (or, for all users, the system's).
!macro EnvironmentKey un
Function ${un}EnvironmentKey
    ${If} $AllUsers == 1
        Push "${SYSTEM_ENVIRONMENT}"
    ${Else}
        Push "${USER_ENVIRONMENT}"
    ${EndIf}
FunctionEnd
!macroend
!insertmacro EnvironmentKey ""
!insertmacro EnvironmentKey "un."

Section /o "$(SectionPath)" SectionPathId
    Call EnvironmentKey
    Pop $R9
    ${If} $AllUsers == 1
        ReadRegStr $R0 HKLM $R9 "Path"
    ${Else}
        ReadRegStr $R0 HKCU $R9 "Path"
    ${EndIf}
    ${StrStr} $R1 ";$R0;" ";$INSTDIR;"
    ${If} $R1 == ""
        ${If} $R0 == ""
            StrCpy $R0 "$INSTDIR"
        ${Else}
            StrCpy $R0 "$R0;$INSTDIR"
        ${EndIf}
        ${If} $AllUsers == 1
            WriteRegExpandStr HKLM $R9 "Path" $R0
        ${Else}
            WriteRegExpandStr HKCU $R9 "Path" $R0
        ${EndIf}
        WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "PathEntry" 1
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
SectionEnd

Function .onInit
    ${GetParameters} $R0
    ; An administrator's elevated installer installs for all users unless
    ; told otherwise; anyone else's for themselves.
    UserInfo::GetAccountType
    Pop $R1
    StrCpy $AllUsers 0
    ${If} $R1 == "Admin"
        StrCpy $AllUsers 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R2
    ${IfNot} ${Errors}
        StrCpy $AllUsers 0
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R2
    ${IfNot} ${Errors}
        ${If} $R1 != "Admin"
            MessageBox MB_ICONSTOP $(NotAdmin) /SD IDOK
            Abort
        ${EndIf}
        StrCpy $AllUsers 1
    ${EndIf}
    Call UseMode
    ClearErrors
    ${GetOptions} $R0 "/AddToPath" $R2
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SectionPathId}
    ${EndIf}

    ; Over an earlier install: its folder (unless /D chose one) and its PATH
    ; choice.
    ReadRegStr $R3 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $INSTDIR == ""
        ${If} $R3 != ""
            StrCpy $INSTDIR $R3
        ${ElseIf} $AllUsers == 1
            StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
        ${EndIf}
    ${EndIf}
    ReadRegDWORD $R4 SHCTX "${UNINSTALL_KEY}" "PathEntry"
    ${If} $R4 == 1
        !insertmacro SelectSection ${SectionPathId}
    ${EndIf}
FunctionEnd

Function un.onInit
    ; All users' when the machine's list of programs names this folder.
    ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    StrCpy $AllUsers 0
    ${If} $R0 == $INSTDIR
        StrCpy $AllUsers 1
        UserInfo::GetAccountType
        Pop $R1
        ${If} $R1 != "Admin"
            MessageBox MB_ICONSTOP $(UnNotAdmin) /SD IDOK
            Abort
        ${EndIf}
    ${EndIf}
    Call un.UseMode
FunctionEnd

Section "Uninstall"
    ; The PATH entry, when this install made it.
    ReadRegDWORD $R0 SHCTX "${UNINSTALL_KEY}" "PathEntry"
    ${If} $R0 == 1
        Call un.EnvironmentKey
        Pop $R9
        ${If} $AllUsers == 1
            ReadRegStr $R1 HKLM $R9 "Path"
        ${Else}
            ReadRegStr $R1 HKCU $R9 "Path"
        ${EndIf}
        ${UnStrRep} $R1 ";$R1;" ";$INSTDIR;" ";"
        StrCpy $R1 $R1 "" 1
        StrCpy $R1 $R1 -1
        ${If} $AllUsers == 1
            ${If} $R1 == ""
                DeleteRegValue HKLM $R9 "Path"
            ${Else}
                WriteRegExpandStr HKLM $R9 "Path" $R1
            ${EndIf}
        ${Else}
            ${If} $R1 == ""
                DeleteRegValue HKCU $R9 "Path"
            ${Else}
                WriteRegExpandStr HKCU $R9 "Path" $R1
            ${EndIf}
        ${EndIf}
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}

    ; The file type; .tvr itself only where nothing else is registered on it.
    DeleteRegKey SHCTX "Software\Classes\${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\.tvr\OpenWithProgids" "${PROGID}"
    ReadRegStr $R0 SHCTX "Software\Classes\.tvr" ""
    ${If} $R0 == "${PROGID}"
        DeleteRegValue SHCTX "Software\Classes\.tvr" ""
    ${EndIf}
    DeleteRegKey /ifempty SHCTX "Software\Classes\.tvr\OpenWithProgids"
    DeleteRegKey /ifempty SHCTX "Software\Classes\.tvr"
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

    Delete "$SMPROGRAMS\${PRODUCT}.lnk"

    ; The installed files by name: anything the user put into the folder stays.
    !include "${FILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"

    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
