; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: per user (no administrator), the program folder of the portable zip in
; $LOCALAPPDATA\Programs\Vornak, a Start menu entry and an entry in the user's installed apps that
; uninstalls it. /S installs and uninstalls silently. scripts/windows-common.sh runs makensis with
; VERSION, PUBLISHER, OUTFILE and FILES (a folder holding install.nsh and uninstall.nsh, the
; program folder's files in sorted order).
; A 64-bit installer for a 64-bit program (and Wine without its 32-bit part runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
; No build machine's file times in the installer: it is the same for the same sources.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vornak"

Name "Vornak"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vornak"
Icon "${FILES}\vornak.ico"
UninstallIcon "${FILES}\vornak.ico"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Vornak"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Vornak setup"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    !include "${FILES}\install.nsh"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Vornak.lnk" "$INSTDIR\vornak.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vornak"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vornak.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there and what the program writes beside itself goes: a folder
; chosen for the installation that holds other files keeps them.
Section "Uninstall"
    Delete "$SMPROGRAMS\Vornak.lnk"
    !include "${FILES}\uninstall.nsh"
    Delete "$INSTDIR\Settings.ini"
    Delete "$INSTDIR\Options.ini"
    Delete "$INSTDIR\Profiles.ini"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
