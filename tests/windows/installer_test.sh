#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer as a user's silent install and uninstall (/S) meet it: per user, in
# %LOCALAPPDATA%\Programs\Vornak, with a Start menu shortcut and an entry of the installed apps;
# the installed programs run a batch from their folder with nothing of the build on the DLL search
# path; the uninstall leaves no file, no shortcut and no registry key of ours. Runs under the Wine
# session of scripts/windows.sh. Argument: the installer.
set -euo pipefail
INSTALLER=$1
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vornak'

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

unix_path()
{
    wine winepath -u "$1" 2>/dev/null </dev/null
}

# Windows' own value of a variable of the user's environment.
windows_variable()
{
    wine cmd /c echo "%$1%" 2>/dev/null </dev/null | tr -d '\r'
}

unset WINEPATH WINEQT_PLUGIN_PATH WINEQT_QPA_FONTDIR
FOLDER=$(unix_path "$(windows_variable LOCALAPPDATA)\\Programs\\Vornak")
SHORTCUT=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Vornak.lnk")
[ ! -e "$FOLDER" ] || fail "$FOLDER is there before the install"

wine "$INSTALLER" /S </dev/null || fail "the silent install failed"
[ -f "$FOLDER/vornak.exe" ] && [ -f "$FOLDER/vornak.com" ] && [ -f "$FOLDER/Uninstall.exe" ] ||
    fail "the install folder lacks the programs: $(ls "$FOLDER" 2>&1)"
[ -f "$FOLDER/Words/$(basename "$(ls "$FOLDER/Words" | head -n 1)")" ] || fail "no word lists installed"
[ -f "$SHORTCUT" ] || fail "no Start menu shortcut at $SHORTCUT"
ENTRY=$(wine reg query "$KEY" </dev/null 2>/dev/null | tr -d '\r') || fail "no uninstall entry $KEY"
grep -q 'DisplayName.*Vornak' <<<"$ENTRY" || fail "no uninstall entry: $ENTRY"
grep -q 'UninstallString.*Uninstall.exe' <<<"$ENTRY" || fail "the entry names no uninstaller: $ENTRY"

(
    cd "$FOLDER"
    [ "$(wine ./vornak.com --stdout --count 3 </dev/null | grep -c .)" = 3 ] || fail "vornak.com ran no batch"
    wine ./vornak.exe --file out.txt </dev/null
    [ "$(grep -c $'\r$' out.txt)" -ge 1 ] || fail "vornak.exe --file wrote no list"
    # The list is the user's, not the installer's: the uninstall would leave it.
    rm out.txt
)

# The uninstaller runs from a copy of itself in the temporary folder and returns at once.
wine "$FOLDER/Uninstall.exe" /S </dev/null || fail "the silent uninstall failed to start"
for _ in $(seq 100); do
    [ -e "$FOLDER" ] || break
    sleep 0.3
done
[ ! -e "$FOLDER" ] || fail "the uninstall left: $(find "$FOLDER")"
[ ! -e "$SHORTCUT" ] || fail "the uninstall left the shortcut"
! wine reg query "$KEY" </dev/null >/dev/null 2>&1 || fail "the uninstall left the registry key $KEY"
echo "installer: silent install, shortcut, uninstall entry, batch runs, silent uninstall leaves nothing"
