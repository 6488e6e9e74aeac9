#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two Windows programs of one build: vornak.exe in the GUI subsystem (no console window opens
# beside it), vornak.com in the console subsystem, whose --stdout and --help reach a stdout that
# cmd redirects into a file; the application manifest of both and the version resource of every
# executable and DLL of ours; vornak.exe typed at a console prompt names the console program and
# does nothing else. Runs under the Wine session of scripts/windows.sh.
# Arguments: the program folder of the build, the console_prompt helper.
set -euo pipefail
PROGRAM_DIR=$1
CONSOLE_PROMPT=$2

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

subsystem()
{
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem\s*0*\([0-9a-f]*\).*/\1/p'
}

[ "$(subsystem "$PROGRAM_DIR/vornak.exe")" = 2 ] || fail "vornak.exe is not a GUI-subsystem program"
[ "$(subsystem "$PROGRAM_DIR/vornak.com")" = 3 ] || fail "vornak.com is not a console program"

# The manifest Windows reads when it starts each program (type 24, name 1).
for PROGRAM in vornak.exe vornak.com; do
    MANIFEST=$(wrestool -x --raw -t 24 -n 1 "$PROGRAM_DIR/$PROGRAM" | tr -s ' \n' ' ')
    for PART in '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
        '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
        '>PerMonitorV2</dpiAwareness>' '>true/pm</dpiAware>' 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
        '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'; do
        grep -qF "$PART" <<<"$MANIFEST" || fail "the manifest of $PROGRAM lacks $PART: $MANIFEST"
    done
done
# The version resource's strings are UTF-16.
for FILE in vornak.exe vornak.com vornak-core.dll vornak-window.dll; do
    STRINGS=$(wrestool -x --raw -t 16 "$PROGRAM_DIR/$FILE" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr '\0' '\n')
    for NAME in LegalCopyright FileVersion ProductName "$FILE"; do
        grep -aqF "$NAME" <<<"$STRINGS" || fail "the version resource of $FILE lacks $NAME"
    done
    grep -aq 'Copyright (C) 20[0-9][0-9] ' <<<"$STRINGS" || fail "$FILE names no copyright: $STRINGS"
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$PROGRAM_DIR"/vornak.exe "$PROGRAM_DIR"/vornak.com "$PROGRAM_DIR"/*.dll "$WORK/"
cd "$WORK"

# Typed at a prompt, a batch of vornak.exe would write after the next prompt and lose its status:
# one line names the console program; nothing runs, nothing is saved.
for OPTIONS in "--stdout --count 2" "--file out.txt" "--bogus" "--help"; do
    # shellcheck disable=SC2086 # the options are words
    ANSWER=$(wine "$CONSOLE_PROMPT" .\\vornak.exe $OPTIONS </dev/null | tr -d '\r')
    [ "$(head -n 1 <<<"$ANSWER")" = 1 ] || fail "vornak.exe $OPTIONS at a prompt: status $(head -n 1 <<<"$ANSWER")"
    TEXT=$(tail -n +2 <<<"$ANSWER" | sed 's/ $//')
    [ "$TEXT" = "Vornak: The console does not wait for vornak.exe, so its output and exit status would be lost: type vornak (the console program vornak.com) instead." ] ||
        fail "vornak.exe $OPTIONS at a prompt wrote: $TEXT"
    [ ! -e Settings.ini ] && [ ! -e out.txt ] || fail "vornak.exe $OPTIONS at a prompt wrote files: $(ls)"
done

wine cmd /c "vornak.com --stdout --count 3 --length 12 > passwords.txt" </dev/null
[ "$(grep -cE '^[[:graph:]]{12}$' passwords.txt)" = 3 ] ||
    fail "vornak.com --stdout wrote to the redirection: $(cat -A passwords.txt)"

wine cmd /c "vornak.com --help > help.txt" </dev/null
grep -q -- '--clipboard' help.txt || fail "vornak.com --help wrote no help: $(cat help.txt)"
tr -s ' \n' ' ' <help.txt | grep -q 'vornak.exe opens no console window; vornak.com is the program for the command line.' ||
    fail "the help does not tell the two programs apart: $(cat help.txt)"
! grep -q $'\r' help.txt || fail "a redirection gets LF line ends"

echo "vornak.exe: GUI subsystem, at a prompt names vornak.com; vornak.com: console, stdout redirected by cmd;" \
    "manifests and version resources"
