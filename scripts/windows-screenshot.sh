#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# docs/screenshots/windows.png: the Windows program from the portable zip (scripts/windows.sh
# makes it) under Wine on a virtual X display, as a Windows user sees it after pressing F5.
#   scripts/windows-screenshot.sh --no-console   docs/screenshots/windows-no-console.png: vornak.exe
#       started as Explorer starts a program (ShellExecute, from a process without a console) on a
#       desktop with room for a console window beside it: none opens.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/common.sh
. scripts/windows-common.sh
vornak_install_packages wine wine64 fonts-wine xvfb xauth xdotool imagemagick
vornak_windows_qt
NO_CONSOLE=0
[ "${1:-}" = --no-console ] && NO_CONSOLE=1
ZIP=$(ls "$ROOT"/build-windows/vornak-*-windows-x64.zip 2>/dev/null | head -n 1)
[ -n "$ZIP" ] || { echo "No zip in build-windows/: run scripts/windows.sh first" >&2; exit 1; }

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
