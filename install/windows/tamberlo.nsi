; Tamberlo's installer for 64-bit Windows, made by makensis from
; install/windows/CMakeLists.txt, which defines VERSION, OUTFILE, ICON, STAGE
; (the folder of the shipped files, as the zip has them) and SAVER where the
; build has the screen saver.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamberlo"

Name "Tamberlo"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tamberlo"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "Tamberlo ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Tamberlo"
VIAddVersionKey "FileDescription" "Tamberlo setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "The Tamberlo authors"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Tamberlo authors"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tamberlo.exe"
!insertmacro MUI_PAGE_WELCOME
; The MIT licence asks nothing of a user: shown, not agreed to.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Tamberlo is free software under the MIT licence; nothing needs accepting to use it. Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The Start-menu entry is everyone's, as the program is.
Function .onInit
    SetShellVarContext all
FunctionEnd
Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "Tamberlo"
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${STAGE}/tamberlo.exe"
    File "${STAGE}/tamberlo-render.exe"
    File "${STAGE}/README.txt"
    File "${STAGE}/LICENSE.txt"
    File "${STAGE}/ComicNeue-Regular.otf"
    File "${STAGE}/ComicNeue-LICENSE.txt"
!ifdef SAVER
    ; Where Screen Saver Settings looks: the 64-bit System32.
    SetOutPath "$SYSDIR"
    File "${STAGE}/Tamberlo.scr"
    SetOutPath "$INSTDIR"
!endif
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Tamberlo.lnk" "$INSTDIR\tamberlo.exe" "" "$INSTDIR\tamberlo.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tamberlo"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Tamberlo authors"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tamberlo.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as Apps & features reads it; the screen saver counted too.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
!ifdef SAVER
    ${GetSize} "$SYSDIR" "/M=Tamberlo.scr /S=0K /G=0" $3 $1 $2
    IntOp $0 $0 + $3
!endif
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Every file the installer put in place, and nothing else.
Section "Uninstall"
    Delete "$INSTDIR\tamberlo.exe"
    Delete "$INSTDIR\tamberlo-render.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\ComicNeue-Regular.otf"
    Delete "$INSTDIR\ComicNeue-LICENSE.txt"
    Delete "$SYSDIR\Tamberlo.scr"
    Delete "$SMPROGRAMS\Tamberlo.lnk"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
