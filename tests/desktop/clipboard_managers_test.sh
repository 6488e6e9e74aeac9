#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Vornak's copies beside real clipboard managers: parcellite, diodon, xfce4-clipman and CopyQ under
# Xvfb (Klipper too where plasma-workspace is installed; CopyQ also with the automatic command of
# docs/copyq-ignore-secrets.ini). Each manager runs in a session of its own
# beside every kind of copy (the window's selection, Copy all, Ctrl+C in the list, --clipboard);
# after the delay the clipboard must hold none of the passwords, and again 5 s later. Whether the
# manager's history kept them is printed as a table (docs/CLIPBOARD.md), not failed on: no marker
# keeps every manager's history clean. A manager that is not installed is skipped with one line;
# with VORNAK_COMPARE_KEEPASSXC=1, keepassxc-cli's clip is measured the same way beside ours.
#   clipboard_managers_test.sh PROGRAM_FOLDER
set -uo pipefail
PROGRAM_FOLDER=$1
DELAY=2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../scripts/common.sh"

for tool in Xvfb xclip xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is needed"; exit 0; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
KDBX=$WORK/kdbx/test.kdbx

# The manager's command line, and what is needed beside it.
manager_command()
{
    case $1 in
    parcellite) echo "parcellite" ;;
    diodon) echo "diodon" ;;
    xfce4-clipman) echo "xfce4-clipman" ;;
    copyq | copyq-snippet) echo "copyq" ;;
    klipper) echo "klipper" ;;
    esac
}

paste_of() { timeout 5 xclip -o -selection "$1" 2>/dev/null; }

# Whether the text of the file $2 (one password a line, CR LF or LF) is in the selection $1 or in
# it again: any one of its passwords counts.
holds_any()
{
    local selection=$1 passwords=$2 now
    now=$(paste_of "$selection" | tr -d '\r')
    [ -n "$now" ] || return 1
    while IFS= read -r password; do
        [ -n "$password" ] && grep -qF -- "$password" <<<"$now" && return 0
    done < <(tr -d '\r' <"$passwords")
    return 1
}

# Whether a file below the manager's home keeps one of the passwords (its history).
recorded()
{
    local home=$1 passwords=$2
    while IFS= read -r password; do
        [ -n "$password" ] && grep -rqaF --exclude-dir=program -- "$password" "$home" && return 0
    done < <(tr -d '\r' <"$passwords")
    return 1
}

# One kind of copy: makes it, keeps what was copied in $WORK/copied, waits for it to be cleared.
# Prints "cleared" or "kept".
copy_and_look()
{
    local kind=$1 selection=clipboard window
    : >"$WORK/copied"
    case $kind in
    --clipboard)
        "$PROGRAM_FOLDER_COPY/vornak" --clipboard --count 2 || return 1
        ;;
    keepassxc-cli)
        printf 'test\n' | timeout 30 keepassxc-cli clip "$KDBX" entry "$DELAY" >/dev/null 2>&1 &
        ;;
    *)
        window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vornak$' | head -1)
        [ -n "$window" ] || { echo "no window"; return 1; }
        xdotool windowfocus --sync "$window"
        xdotool key --clearmodifiers F5
        sleep 0.5
        case $kind in
        selection)
            selection=primary
            xdotool mousemove --window "$window" 500 100 click 1
            xdotool key --clearmodifiers ctrl+a
            ;;
        copy-all) xdotool key --clearmodifiers alt+a a ;;
        ctrl-c)
            xdotool mousemove --window "$window" 500 100 click 1
            xdotool key --clearmodifiers ctrl+a ctrl+c
            ;;
        esac
        ;;
    esac
    for _ in $(seq 50); do
        paste_of "$selection" >"$WORK/copied"
        [ -s "$WORK/copied" ] && break
        sleep 0.1
    done
    if [ ! -s "$WORK/copied" ]; then
        echo "nothing copied"
        return 1
    fi
    cat "$WORK/copied" >>"$WORK/all-copied"
    echo >>"$WORK/all-copied"
    # The delay, the look again after the clear, and some time for a manager to bring it back.
    sleep $((DELAY + 3))
    if holds_any "$selection" "$WORK/copied"; then
        echo kept
        return 0
    fi
    sleep 5
    if holds_any "$selection" "$WORK/copied"; then echo "kept" ; else echo cleared; fi
}

# Runs one manager beside every kind of copy, on an X display of its own; $2 is "vornak" or
# "keepassxc". Prints its row of the table; fails when a copy of Vornak stayed.
run_manager()
{
    local manager=$1 program=$2 home kinds outcome row window_pid manager_pid recorded_by failures=0
    WORK=$WORK/$manager-$program
    mkdir -p "$WORK"
    vornak_xvfb_start || return 1
    home=$WORK/home
    mkdir -p "$home/.local/share/zeitgeist" "$home/.cache" "$home/.config"
    : >"$WORK/all-copied"
    row="| $manager | $program |"
    export HOME=$home
    if [ "$program" = vornak ]; then
        kinds="selection copy-all ctrl-c --clipboard"
    else
        kinds="keepassxc-cli"
    fi
    eval "$(dbus-launch --sh-syntax)"
    $(manager_command "$manager") >"$WORK/$manager.log" 2>&1 &
    manager_pid=$!
    sleep 3
    # CopyQ 6.4 with the automatic command that ignores what carries the password-manager hint.
    if [ "$manager" = copyq-snippet ]; then
        copyq eval -- "setCommands(commands().concat(importCommands(arguments[1])))" "$(cat "$SNIPPET")"
        sleep 2
    fi
    if [ "$program" = vornak ]; then
        QT_QPA_PLATFORM=xcb "$PROGRAM_FOLDER_COPY/vornak" >/dev/null 2>&1 &
        window_pid=$!
    fi
    for kind in $kinds; do
        outcome=$(copy_and_look "$kind") || outcome="failed: $outcome"
        [ "$outcome" = cleared ] || { [ "$program" = vornak ] && failures=$((failures + 1)); }
        row="$row $kind: $outcome |"
        # The next kind starts from another text.
        printf 'between' | xclip -i -selection clipboard
        printf 'between' | xclip -i -selection primary
    done
    [ "$program" = vornak ] && { kill "$window_pid"; wait "$window_pid" 2>/dev/null; }
    # Managers write their history when they end.
    [ "$(manager_command "$manager")" = copyq ] && copyq exit >/dev/null 2>&1
    kill "$manager_pid" 2>/dev/null
    sleep 2
    kill -9 "$manager_pid" 2>/dev/null
    wait "$manager_pid" 2>/dev/null
    if recorded "$home" "$WORK/all-copied"; then recorded_by=recorded; else recorded_by="not recorded"; fi
    kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
    kill "$VORNAK_XVFB_PID" 2>/dev/null
    echo "$row history: $recorded_by |"
    [ "$failures" -eq 0 ]
}

# A program folder of its own with the short delay.
PROGRAM_FOLDER_COPY=$WORK/home-program/program
mkdir -p "$PROGRAM_FOLDER_COPY"
cp -a "$PROGRAM_FOLDER/." "$PROGRAM_FOLDER_COPY/"
rm -f "$PROGRAM_FOLDER_COPY/Settings.ini" "$PROGRAM_FOLDER_COPY/Profiles.ini"
printf '[Clipboard]\r\nClearAfterSeconds=%s\r\n' "$DELAY" >"$PROGRAM_FOLDER_COPY/Options.ini"

if [ "${VORNAK_COMPARE_KEEPASSXC:-0}" = 1 ] && command -v keepassxc-cli >/dev/null; then
    mkdir -p "$WORK/kdbx"
    printf 'test\ntest\n' | keepassxc-cli db-create -p "$KDBX" >/dev/null 2>&1
    printf 'test\n' | keepassxc-cli add -q -g -L 16 "$KDBX" entry >/dev/null 2>&1
fi

SNIPPET=$HERE/../../docs/copyq-ignore-secrets.ini
managers="parcellite diodon xfce4-clipman copyq copyq-snippet"
dpkg-query -W -f='${Status}' plasma-workspace 2>/dev/null | grep -q "install ok installed" && managers="$managers klipper"
# Every manager at once, each in its own session and display: the whole takes as long as one.
runs=()
for manager in $managers; do
    if ! command -v "$(manager_command "$manager")" >/dev/null; then
        echo "SKIP $manager: not installed"
        continue
    fi
    programs=vornak
    [ -f "$KDBX" ] && programs="vornak keepassxc"
    for program in $programs; do
        run_manager "$manager" "$program" >"$WORK/$manager-$program.row" 2>/dev/null &
        runs+=("$!:$manager-$program")
    done
done
failed=0
for run in "${runs[@]}"; do
    if ! wait "${run%%:*}"; then
        [ "${run#*-}" = vornak ] && failed=$((failed + 1))
    fi
done
printf '| manager | program | copies after the delay and 5 s later | history |\n'
for run in "${runs[@]}"; do
    tail -1 "$WORK/${run#*:}.row"
done
if [ "$failed" -gt 0 ]; then
    echo "$failed managers kept a copy of Vornak on the clipboard"
    exit 1
fi
echo "every copy of Vornak was cleared"
