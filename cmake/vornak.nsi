; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: per user (no administrator), the program folder of the portable zip in
; $LOCALAPPDATA\Programs\Vornak, a Start menu entry and an entry in the user's installed apps that
; uninstalls it. /S installs and uninstalls silently; a silent uninstall keeps the settings and
; profiles unless /RemoveSettings is given too. scripts/windows-common.sh runs makensis with
; OUTFILE and FILES, a folder holding build.nsh (VERSION, PUBLISHER, COPYRIGHT, WEBSITE and HELP of
; the build), install.nsh, files.nsh and folders.nsh (the program folder's files and folders in
; sorted order), LICENSE.txt and the icon.
; Both refuse to change anything while a process holds one of the program's files, and an
; install either replaces every file or leaves the old ones: exit status 2 when they did nothing.
; With SIGN_COMMAND (scripts/windows-sign.sh) the uninstaller is signed as makensis writes it.
!ifdef SIGN_COMMAND
!uninstfinalize '${SIGN_COMMAND} "%1"'
!endif
; A 64-bit installer for a 64-bit program (and Wine without its 32-bit part runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
; No build machine's file times in the installer: it is the same for the same sources.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true
XPStyle on

!include "${FILES}\build.nsh"
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vornak"
; Where an install puts the files it replaces until every new one is in place.
!define BACKUP "$INSTDIR\~Vornak-previous"

Name "Vornak"
BrandingText "Vornak ${VERSION}"
; The uninstaller's components page: removing needs no space.
SpaceTexts none
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vornak"

Var InUse

!define MUI_ICON "${FILES}\vornak.ico"
!define MUI_UNICON "${FILES}\vornak.ico"
!define MUI_ABORTWARNING
; The licence grants rights and asks for no agreement: Next, not "I Agree".
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceBottom)"
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; "Run Vornak", as the program's own user, not the installer's.
!define MUI_FINISHPAGE_RUN "$INSTDIR\vornak.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The user's own language where there is one, without asking.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Vornak"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Vornak setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

LangString LicenceBottom ${LANG_ENGLISH} "Vornak is free software under the GNU General Public License: you need not accept it to use the program."
LangString LicenceBottom ${LANG_GERMAN} "Vornak ist freie Software unter der GNU General Public License: Sie müssen sie nicht annehmen, um das Programm zu benutzen."
LangString LicenceBottom ${LANG_FRENCH} "Vornak est un logiciel libre sous la licence publique générale GNU : vous n'avez pas à l'accepter pour utiliser le programme."
LangString InUseText ${LANG_ENGLISH} "Vornak is running: $InUse is in use.$\r$\n$\r$\nClose every Vornak window and command-line run; a copied password keeps a small Vornak process until the clipboard is cleared (30 seconds unless set otherwise). Then choose Retry. Nothing has been changed yet."
LangString InUseText ${LANG_GERMAN} "Vornak läuft: $InUse wird benutzt.$\r$\n$\r$\nSchließen Sie alle Fenster und Befehlszeilenläufe von Vornak; ein kopiertes Passwort hält einen kleinen Vornak-Prozess, bis die Zwischenablage geleert ist (30 Sekunden, wenn nicht anders eingestellt). Wählen Sie dann Wiederholen. Noch wurde nichts geändert."
LangString InUseText ${LANG_FRENCH} "Vornak est en cours d'exécution : $InUse est utilisé.$\r$\n$\r$\nFermez toutes les fenêtres et exécutions en ligne de commande de Vornak ; un mot de passe copié garde un petit processus Vornak jusqu'à ce que le presse-papiers soit vidé (30 secondes sauf réglage contraire). Choisissez ensuite Réessayer. Rien n'a encore été modifié."
LangString NotReplaced ${LANG_ENGLISH} "Not every file of Vornak could be written in $INSTDIR; the previous files are back in place."
LangString NotReplaced ${LANG_GERMAN} "Nicht alle Dateien von Vornak konnten in $INSTDIR geschrieben werden; die bisherigen Dateien sind wiederhergestellt."
LangString NotReplaced ${LANG_FRENCH} "Tous les fichiers de Vornak n'ont pas pu être écrits dans $INSTDIR ; les fichiers précédents ont été remis en place."
LangString SettingsName ${LANG_ENGLISH} "Settings and profiles"
LangString SettingsName ${LANG_GERMAN} "Einstellungen und Profile"
LangString SettingsName ${LANG_FRENCH} "Réglages et profils"
LangString SettingsDescription ${LANG_ENGLISH} "Also remove Settings.ini, Options.ini and Profiles.ini, which a new installation would take up again."
LangString SettingsDescription ${LANG_GERMAN} "Auch Settings.ini, Options.ini und Profiles.ini entfernen, die eine neue Installation wieder übernähme."
LangString SettingsDescription ${LANG_FRENCH} "Supprimer aussi Settings.ini, Options.ini et Profiles.ini, qu'une nouvelle installation reprendrait."
LangString ProgramName ${LANG_ENGLISH} "Program"
LangString ProgramName ${LANG_GERMAN} "Programm"
LangString ProgramName ${LANG_FRENCH} "Programme"

; A file that a process has loaded (vornak.exe, vornak.com, their DLLs: the window, a batch, the
; clipboard clearer) cannot be opened for writing; the first such file goes into $InUse. Opening
; changes nothing in the file. Folders and missing files are passed over.
!macro VORNAK_CHECK_FREE FILE
    ${If} $InUse == ""
    ${AndIfNot} ${FileExists} "$INSTDIR\${FILE}\*.*"
    ${AndIf} ${FileExists} "$INSTDIR\${FILE}"
        ClearErrors
        FileOpen $0 "$INSTDIR\${FILE}" a
        ${If} ${Errors}
            StrCpy $InUse "${FILE}"
        ${Else}
            FileClose $0
        ${EndIf}
    ${EndIf}
!macroend

; Returns once no file of ours is in use. Interactively the user closes Vornak and retries, or
; cancels; a silent run ends at once. Either way nothing has been changed: exit status 2.
!macro VORNAK_WAIT_UNTIL_CLOSED_FUNCTION PREFIX
Function ${PREFIX}WaitUntilClosed
    ${Do}
        StrCpy $InUse ""
        !define EACH_FILE "!insertmacro VORNAK_CHECK_FREE"
        !include "${FILES}\files.nsh"
        !undef EACH_FILE
        ${If} $InUse == ""
            Return
        ${EndIf}
        DetailPrint "$InUse is in use"
        ${If} ${Silent}
            SetErrorLevel 2
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(InUseText)" IDRETRY retry
        SetErrorLevel 2
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro VORNAK_WAIT_UNTIL_CLOSED_FUNCTION ""
!insertmacro VORNAK_WAIT_UNTIL_CLOSED_FUNCTION "un."

; An upgrade moves each old file aside before the new ones are written, and puts them back when
; one of the new ones could not be written: the folder holds one version, never a mix.
!macro VORNAK_MOVE_ASIDE FILE
    ${If} ${FileExists} "$INSTDIR\${FILE}"
        ${GetParent} "${BACKUP}\${FILE}" $1
        CreateDirectory "$1"
        Rename "$INSTDIR\${FILE}" "${BACKUP}\${FILE}"
    ${EndIf}
!macroend
!macro VORNAK_DELETE FILE
    Delete "$INSTDIR\${FILE}"
!macroend
!macro VORNAK_PUT_BACK FILE
    Delete "$INSTDIR\${FILE}"
    ${If} ${FileExists} "${BACKUP}\${FILE}"
        Rename "${BACKUP}\${FILE}" "$INSTDIR\${FILE}"
    ${EndIf}
!macroend

Function PutBackPreviousFiles
    !define EACH_FILE "!insertmacro VORNAK_PUT_BACK"
    !include "${FILES}\files.nsh"
    !undef EACH_FILE
    !insertmacro VORNAK_PUT_BACK "Uninstall.exe"
    RMDir /r "${BACKUP}"
    ; A first install that failed leaves nothing either.
    !include "${FILES}\folders.nsh"
    RMDir "$INSTDIR"
FunctionEnd

Section
    Call WaitUntilClosed
    SetOutPath "$INSTDIR"
    RMDir /r "${BACKUP}"
    ClearErrors
    !define EACH_FILE "!insertmacro VORNAK_MOVE_ASIDE"
    !include "${FILES}\files.nsh"
    !undef EACH_FILE
    !insertmacro VORNAK_MOVE_ASIDE "Uninstall.exe"
    ; Files that cannot be written are passed over with the error flag set, never asked about.
    SetOverwrite try
    ${IfNot} ${Errors}
        !include "${FILES}\install.nsh"
        SetOutPath "$INSTDIR"
        WriteUninstaller "$INSTDIR\Uninstall.exe"
    ${EndIf}
    ${If} ${Errors}
        Call PutBackPreviousFiles
        DetailPrint "$(NotReplaced)"
        MessageBox MB_OK|MB_ICONSTOP "$(NotReplaced)" /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    RMDir /r "${BACKUP}"
    CreateShortcut "$SMPROGRAMS\Vornak.lnk" "$INSTDIR\vornak.exe"
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vornak"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vornak.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${WEBSITE}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "HelpLink" "${HELP}"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; A failure of the installer itself (an unreadable package) also puts the old files back.
Function .onInstFailed
    Call PutBackPreviousFiles
FunctionEnd

; Only what the installer put there and what the program writes beside itself goes: a folder
; chosen for the installation that holds other files keeps them.
Section "!un.$(ProgramName)" UninstallProgram
    SectionIn RO
    Call un.WaitUntilClosed
    Delete "$SMPROGRAMS\Vornak.lnk"
    !define EACH_FILE "!insertmacro VORNAK_DELETE"
    !include "${FILES}\files.nsh"
    !undef EACH_FILE
    !include "${FILES}\folders.nsh"
    ; The strength figures of the word lists, which the program recomputes.
    Delete "$INSTDIR\WordListStrength.cache"
    Delete "$INSTDIR\Uninstall.exe"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; The user's own choices: gone only when asked for.
Section /o "un.$(SettingsName)" UninstallSettings
    Delete "$INSTDIR\Settings.ini"
    Delete "$INSTDIR\Options.ini"
    Delete "$INSTDIR\Profiles.ini"
SectionEnd

Section "-un.Folder"
    RMDir "$INSTDIR"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${UninstallSettings} "$(SettingsDescription)"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/RemoveSettings" $1
    ${IfNot} ${Errors}
        SectionSetFlags ${UninstallSettings} ${SF_SELECTED}
    ${EndIf}
FunctionEnd
