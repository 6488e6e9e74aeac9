#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer as a user's silent install and uninstall (/S) meet it: per user, in
# %LOCALAPPDATA%\Programs\Vornak, with a Start menu shortcut and an entry of the installed apps;
# the installed programs run batches from their folder with nothing of the build on the DLL
# search path. Install and uninstall over a running window and over the clipboard clearer that a
# --clipboard run leaves change nothing and end with status 2; an upgrade that cannot write
# every file puts the old ones back. A silent uninstall keeps the settings and profiles, one with
# /RemoveSettings takes them too; then no file and no registry key of ours is left in the prefix.
# Runs under the Wine session of scripts/windows.sh. Argument: the installer.
set -euo pipefail
INSTALLER=$1
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vornak'
WORK=$(mktemp -d)
RUNNING=""
cleanup()
{
    [ -n "$RUNNING" ] && kill "$RUNNING" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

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

# Every file of the folder with its checksum: what "changed nothing" is measured by.
folder_state()
{
    (cd "$FOLDER" && find . -print0 | LC_ALL=C sort -z | xargs -0 -n 1 sh -c \
        'if [ -f "$0" ]; then echo "$0 $(sha256sum <"$0" | cut -c1-16)"; else echo "$0/"; fi')
}

# The names of the user's registry keys, as the Wine server holds them now.
registry_keys()
{
    wine reg export HKCU "$WORK/user.reg" /y </dev/null >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$WORK/user.reg" | tr -d '\r' | grep '^\[' | LC_ALL=C sort
}

# Runs the command, which must refuse (status 2) and leave the folder and the entry as they were.
expect_refusal()
{
    local what=$1 status=0
    shift
    folder_state >"$WORK/before"
    "$@" </dev/null || status=$?
    [ "$status" = 2 ] || fail "$what: exit status $status, not 2"
    folder_state >"$WORK/after"
    diff "$WORK/before" "$WORK/after" >&2 || fail "$what changed the folder"
    wine reg query "$KEY" </dev/null >/dev/null 2>&1 || fail "$what removed the uninstall entry"
}

# The uninstaller as Uninstall.exe starts it, from a copy outside the folder and waited for: the
# status is the copy's (Uninstall.exe itself returns at once).
uninstall_waited()
{
    cp "$FOLDER/Uninstall.exe" "$WORK/Uninstall.exe"
    wine "$WORK/Uninstall.exe" /S "$@" "_?=$WINDOWS_FOLDER"
}

# Waits until the process $1 has the file $2 of the folder loaded.
wait_until_loaded()
{
    for _ in $(seq 150); do
        grep -q "Programs/Vornak/$2" "/proc/$1/maps" 2>/dev/null && return 0
        sleep 0.2
    done
    fail "the process $1 did not load $2"
}

unset WINEPATH WINEQT_PLUGIN_PATH WINEQT_QPA_FONTDIR
WINDOWS_FOLDER="$(windows_variable LOCALAPPDATA)\\Programs\\Vornak"
FOLDER=$(unix_path "$WINDOWS_FOLDER")
SHORTCUT=$(unix_path "$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Vornak.lnk")
[ ! -e "$FOLDER" ] || fail "$FOLDER is there before the install"
registry_keys >"$WORK/keys-before"
touch "$WORK/start"

wine "$INSTALLER" /S </dev/null || fail "the silent install failed"
[ -f "$FOLDER/vornak.exe" ] && [ -f "$FOLDER/vornak.com" ] && [ -f "$FOLDER/Uninstall.exe" ] ||
    fail "the install folder lacks the programs: $(ls "$FOLDER" 2>&1)"
[ -f "$FOLDER/Words/$(basename "$(ls "$FOLDER/Words" | head -n 1)")" ] || fail "no word lists installed"
[ -f "$SHORTCUT" ] || fail "no Start menu shortcut at $SHORTCUT"
ENTRY=$(wine reg query "$KEY" </dev/null 2>/dev/null | tr -d '\r') || fail "no uninstall entry $KEY"
for VALUE in 'DisplayName.*Vornak' 'UninstallString.*Uninstall.exe' 'URLInfoAbout.*REG_SZ.*https://' \
    'HelpLink.*REG_SZ.*https://' 'EstimatedSize.*REG_DWORD.*0x[0-9a-f]{4,}'; do
    grep -q -E "$VALUE" <<<"$ENTRY" || fail "the uninstall entry lacks $VALUE: $ENTRY"
done

# What a user does before uninstalling: character passwords, a passphrase (which keeps the word
# list's strength in a cache) and a list saved to a file of the user's.
(
    cd "$FOLDER"
    [ "$(wine ./vornak.com --stdout --count 3 </dev/null | grep -c .)" = 3 ] || fail "vornak.com ran no batch"
    [ "$(wine ./vornak.com --stdout --words 6 </dev/null | grep -c .)" -ge 1 ] || fail "vornak.com made no passphrase"
    [ -f WordListStrength.cache ] || fail "a passphrase run kept no word list strength"
    wine ./vornak.exe --file "$(wine winepath -w "$WORK/out.txt" 2>/dev/null </dev/null)" </dev/null
    [ "$(grep -c $'\r$' "$WORK/out.txt")" -ge 1 ] || fail "vornak.exe --file wrote no list"
)

# Over a running window.
wine "$FOLDER/vornak.exe" </dev/null >/dev/null 2>&1 &
RUNNING=$!
wait_until_loaded "$RUNNING" Qt6Widgets.dll
expect_refusal "an install over a running window" wine "$INSTALLER" /S
expect_refusal "an uninstall over a running window" uninstall_waited
kill "$RUNNING"
wait "$RUNNING" 2>/dev/null || true
RUNNING=""

# Over the clipboard clearer of a --clipboard run, which waits for the delay of Options.ini.
printf '[Clipboard]\r\nClearAfterSeconds=40\r\n' >"$FOLDER/Options.ini"
wine "$FOLDER/vornak.exe" --clipboard </dev/null || fail "the --clipboard run failed"
expect_refusal "an install while the clipboard clearer runs" wine "$INSTALLER" /S
expect_refusal "an uninstall while the clipboard clearer runs" uninstall_waited
for _ in $(seq 90); do
    wine "$INSTALLER" /S </dev/null && break
    sleep 1
done
[ ! -d "$FOLDER/~Vornak-previous" ] || fail "the upgrade left the previous files"

# An upgrade that cannot write every file (a file stands where the Words folder goes, after the
# DLLs and before the programs) puts back what it replaced.
mv "$FOLDER/Words" "$WORK/Words"
touch "$FOLDER/Words"
expect_refusal "an upgrade that cannot write every file" wine "$INSTALLER" /S
rm "$FOLDER/Words"
mv "$WORK/Words" "$FOLDER/Words"

# A silent uninstall keeps what the user chose, and only that.
cp "$FOLDER/Settings.ini" "$WORK/Settings.ini"
wine "$FOLDER/Uninstall.exe" /S </dev/null || fail "the silent uninstall failed to start"
for _ in $(seq 100); do
    [ -e "$FOLDER/Uninstall.exe" ] || break
    sleep 0.3
done
sleep 1
LEFT=$(cd "$FOLDER" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$LEFT" = "./Options.ini ./Settings.ini " ] || fail "the silent uninstall left other than the settings: $LEFT"
! wine reg query "$KEY" </dev/null >/dev/null 2>&1 || fail "the uninstall left the registry key $KEY"

# A new install takes them up again; the uninstall asked to remove them leaves nothing.
wine "$INSTALLER" /S </dev/null || fail "the install over kept settings failed"
cmp -s "$FOLDER/Settings.ini" "$WORK/Settings.ini" || fail "the install changed the kept Settings.ini"
uninstall_waited /RemoveSettings </dev/null || fail "the silent uninstall with /RemoveSettings failed"
[ ! -e "$FOLDER" ] || fail "the uninstall left: $(find "$FOLDER")"
[ ! -e "$SHORTCUT" ] || fail "the uninstall left the shortcut"

# Everything new in the prefix since the install began: no file and no key may be ours.
PREFIX_FILES=$(find "$WINEPREFIX/drive_c" -newer "$WORK/start" -type f \
    -not -path '*/windows/*' -not -path '*/Temp/*' -not -path '*/temp/*' | sed "s|^$WINEPREFIX/||")
registry_keys >"$WORK/keys-after"
PREFIX_KEYS=$(LC_ALL=C comm -13 "$WORK/keys-before" "$WORK/keys-after")
echo "installer: left in the prefix after the uninstall: files: ${PREFIX_FILES:-none}; keys: ${PREFIX_KEYS:-none}"
! grep -i -E 'vornak|QtProject|WordListStrength' <<<"$PREFIX_FILES$PREFIX_KEYS" >/dev/null ||
    fail "the uninstall left something of ours"
echo "installer: silent install, entry, batches, refusals over a running window and clearer," \
    "all-or-nothing upgrade, uninstall keeping or removing the settings, nothing left"
