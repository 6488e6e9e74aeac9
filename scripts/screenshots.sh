#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the screenshots (docs/screenshots/*.png): the built program on a virtual X
# display, each shot from a fresh copy of the program folder, so saved settings never leak in.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" xvfb xauth xdotool imagemagick fonts-dejavu-core
vornak_build

OUTPUT="$ROOT/docs/screenshots"
mkdir -p "$OUTPUT"
WORK=$(mktemp -d)
APP_PID=""
cleanup()
{
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "${VORNAK_XVFB_PID:-}" ] && kill "$VORNAK_XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

vornak_xvfb_start

# shot NAME SETTINGS [VARIABLE=VALUE ...]: starts the program with SETTINGS as the "General"
# lines of its Settings.ini, presses F5 (or the keys in SHOT_KEYS) and saves what the screen shows
# of the main window, an open menu included, as NAME.png. SHOT_CATALOGUE adds a catalogue to the
# program's Languages folder, and SHOT_OPTIONS the lines of its Options.ini.
shot()
{
    local name=$1 settings=$2
    shift 2
    local program="$WORK/program"
    rm -rf "$program"
    mkdir -p "$program"
    cp -r "$ROOT/build/bin/vornak" "$ROOT"/build/bin/*.so "$ROOT/build/bin/Words" "$ROOT/build/bin/Languages" \
        "$ROOT/build/bin/Rules" "$ROOT/build/bin/History.txt" "$program/"
    printf '[General]\n%s\n' "$settings" | sed 's/$/\r/' >"$program/Settings.ini"
    [ -n "${SHOT_CATALOGUE:-}" ] && cp "$SHOT_CATALOGUE" "$program/Languages/"
    [ -n "${SHOT_OPTIONS:-}" ] && printf '%s\n' "$SHOT_OPTIONS" | sed 's/$/\r/' >"$program/Options.ini"

    env LANG=C.UTF-8 "$@" "$program/vornak" >"$WORK/$name.log" 2>&1 &
    APP_PID=$!
    local window
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$APP_PID" | head -n 1) || {
        cat "$WORK/$name.log" >&2
        echo "no window for $name" >&2
        exit 1
    }
    # At the size the program chooses: wide enough for a passphrase of five words.
    xdotool windowfocus --sync "$window"
    sleep 0.5
    local key
    for key in ${SHOT_KEYS:-F5}; do
        xdotool key "$key"
        sleep 0.5
    done
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "$OUTPUT/$name.png"
    kill "$APP_PID"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
    echo "docs/screenshots/$name.png"
}

shot main-window $'LanguageCode=DEFAULT\nGeneratorType=1'
shot words $'LanguageCode=DEFAULT\nGeneratorType=2\nWordListName=English\nWordCase=3'
shot german $'LanguageCode=\nGeneratorType=1' LANG=de_DE.UTF-8
shot passphrase $'LanguageCode=DEFAULT\nGeneratorType=2'
shot passphrase-french $'LanguageCode=fr\nGeneratorType=2\nAddRandomDigitAndSymbol=1' 
SHOT_KEYS="F5 alt+f" shot mnemonics $'LanguageCode=DEFAULT\nGeneratorType=1'
# A site picked from the completer (Alt+E is the rule field's mnemonic): shown by its domain.
SHOT_KEYS="alt+e b a n k o f a Down Return F5" shot rule-field-site $'LanguageCode=DEFAULT\nGeneratorType=1'
SHOT_CATALOGUE="$ROOT/tests/fixtures/ui/Languages/Vornak.he.po" shot right-to-left $'LanguageCode=he\nGeneratorType=1'
# A thousand passwords of ten thousand digits take over a second: the shot shows the run's progress.
SHOT_OPTIONS=$'[Generator]\nPasswordRules=allowed: digit; max-consecutive: 2; minlength: 10000' \
    shot progress $'LanguageCode=DEFAULT\nGeneratorType=1\nNumberOfPasswords=1000'
