#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# docs/screenshots/windows.png: the Windows program from the portable zip (scripts/windows.sh
# makes it) under Wine on a virtual X display, as a Windows user sees it after pressing F5.
#   scripts/windows-screenshot.sh --no-console   docs/screenshots/windows-no-console.png: vornak.exe
#       started as Explorer starts a program (ShellExecute, from a process without a console) on a
#       desktop with room for a console window beside it: none opens.
#   scripts/windows-screenshot.sh --installer    docs/screenshots/installer-*.png: the installer's
#       pages (licence, folder, finish) and the uninstaller's (confirmation, components), walked
#       through with the keyboard; the installation is removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/common.sh
. scripts/windows-common.sh
vornak_install_packages wine wine64 fonts-wine xvfb xauth xdotool imagemagick
vornak_windows_qt
NO_CONSOLE=0
INSTALLER_PAGES=0
[ "${1:-}" = --no-console ] && NO_CONSOLE=1
[ "${1:-}" = --installer ] && INSTALLER_PAGES=1
ZIP=$(ls "$ROOT"/build-windows/vornak-*-windows-x64.zip 2>/dev/null | head -n 1)
[ -n "$ZIP" ] || { echo "No zip in build-windows/: run scripts/windows.sh first" >&2; exit 1; }
INSTALLER=${ZIP%.zip}-setup.exe

WORK=$(mktemp -d)
APP_PID=""
cleanup()
{
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    vornak_windows_stop
    rm -rf "$WORK"
}
trap cleanup EXIT
vornak_xvfb_start
# A prefix of its own: a Wine server is bound to the display it first drew on.
vornak_wine_start "$ROOT/build-windows/wine-screenshot"
unset WINEPATH WINEQT_PLUGIN_PATH WINEQT_QPA_FONTDIR

# The desktop of a program started in a Wine virtual desktop, once it shows.
wine_desktop()
{
    timeout 60 xdotool search --sync --onlyvisible --name 'Wine desktop' | head -n 1 || {
        cat "$WORK/vornak.log" >&2
        echo "no Wine desktop" >&2
        exit 1
    }
}

# Shoots the desktop $1 into docs/screenshots/$2.png once the page has drawn.
shoot()
{
    sleep 2
    mkdir -p docs/screenshots
    import -window "$1" -strip "docs/screenshots/$2.png"
    echo "docs/screenshots/$2.png"
}

# Presses the keys on the desktop $1, one at a time.
press()
{
    local desktop=$1 key
    shift
    for key in "$@"; do
        xdotool windowfocus --sync "$desktop"
        xdotool key "$key"
        sleep 1
    done
}

if [ "$INSTALLER_PAGES" = 1 ]; then
    # The page texts in English, as the other screenshots are.
    export LC_ALL=C.UTF-8 LANG=C.UTF-8
    FOLDER=$(wine winepath -u 'C:\users\'"$(whoami)"'\AppData\Local\Programs\Vornak' 2>/dev/null)
    wine explorer /desktop=Vornak,720x520 "$(wine winepath -w "$INSTALLER" 2>/dev/null)" >"$WORK/vornak.log" 2>&1 &
    APP_PID=$!
    DESKTOP=$(wine_desktop)
    shoot "$DESKTOP" installer-licence
    press "$DESKTOP" Return
    shoot "$DESKTOP" installer-folder
    press "$DESKTOP" Return
    for _ in $(seq 60); do
        [ -f "$FOLDER/Uninstall.exe" ] && break
        sleep 1
    done
    shoot "$DESKTOP" installer-finish
    # Not "Run Vornak" this time: Alt+R clears the box, Return is Finish.
    press "$DESKTOP" alt+r Return
    wait "$APP_PID" || true
    cp "$FOLDER/Uninstall.exe" "$WORK/Uninstall.exe"
    wine explorer /desktop=Vornak,720x520 "$(wine winepath -w "$WORK/Uninstall.exe" 2>/dev/null)" \
        "_?=$(wine winepath -w "$FOLDER" 2>/dev/null)" >"$WORK/vornak.log" 2>&1 &
    APP_PID=$!
    DESKTOP=$(wine_desktop)
    shoot "$DESKTOP" uninstaller-confirm
    press "$DESKTOP" Return
    shoot "$DESKTOP" uninstaller-components
    # Settings and profiles too, then Uninstall and Finish.
    press "$DESKTOP" Tab space Return
    for _ in $(seq 60); do
        [ -e "$FOLDER/vornak.exe" ] || break
        sleep 1
    done
    sleep 2
    press "$DESKTOP" Return
    wait "$APP_PID" || true
    APP_PID=""
    [ ! -e "$FOLDER" ] || { echo "the uninstall left $(find "$FOLDER")" >&2; exit 1; }
    exit 0
fi

(cd "$WORK" && cmake -E tar xf "$ZIP")
PROGRAM=$(find "$WORK" -name vornak.exe)
printf '[General]\r\nLanguageCode=DEFAULT\r\nGeneratorType=1\r\n' >"$(dirname "$PROGRAM")/Settings.ini"

# Wine's virtual desktop draws the Windows title bar and frame, as no X window manager runs here.
if [ "$NO_CONSOLE" = 1 ]; then
    SHOT=docs/screenshots/windows-no-console.png
    (cd "$(dirname "$PROGRAM")" && exec wine explorer /desktop=Vornak,1180x680 rundll32.exe \
        shell32.dll,ShellExec_RunDLL "$(wine winepath -w "$PROGRAM" 2>/dev/null)") >"$WORK/vornak.log" 2>&1 &
else
    SHOT=docs/screenshots/windows.png
    (cd "$(dirname "$PROGRAM")" && exec wine explorer /desktop=Vornak,940x520 vornak.exe) >"$WORK/vornak.log" 2>&1 &
fi
APP_PID=$!
DESKTOP=$(timeout 60 xdotool search --sync --onlyvisible --name 'Wine desktop' | head -n 1) || {
    cat "$WORK/vornak.log" >&2
    echo "no Wine desktop" >&2
    exit 1
}
sleep 4
xdotool windowfocus --sync "$DESKTOP"
xdotool key F5
sleep 1.5
mkdir -p docs/screenshots
import -window "$DESKTOP" -strip "$SHOT"
echo "$SHOT"
