#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy of the program folder started from a folder that holds libraries named like Qt's: a batch
# to standard output, the help and the window (offscreen) run as usual, and none of the planted
# libraries is loaded.
# Arguments: the program folder, the folder of the planted libraries.
set -euo pipefail
PROGRAM_DIR=$1
PLANTED_DIR=$2

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
COPY="$WORK/Vornak"
START="$WORK/start"
mkdir -p "$COPY" "$START"
cp -a "$PROGRAM_DIR"/. "$COPY"
rm -f "$COPY"/*.ini
cp "$PLANTED_DIR"/*.so.6 "$START"

# The planted libraries do leave their marker once loaded.
(cd "$START" && LD_PRELOAD="$START/libQt6Core.so.6" /bin/true)
[ -e "$START/libQt6Core.so.6.loaded" ] || fail "the planted library leaves no marker when loaded"
rm "$START"/*.loaded

run()
{
    (cd "$START" && env -i PATH=/usr/bin:/bin HOME="$WORK/home" LANG=C.UTF-8 "$@")
}
OUTPUT=$(run "$COPY/vornak" --stdout --count 2) || fail "the batch failed from the planted folder"
[ "$(wc -l <<<"$OUTPUT")" -eq 2 ] || fail "expected 2 passwords, got: $OUTPUT"
run "$COPY/vornak" --help >/dev/null || fail "--help failed from the planted folder"
STATUS=0
run QT_QPA_PLATFORM=offscreen timeout 3 "$COPY/vornak" >"$WORK/window.log" 2>&1 || STATUS=$?
[ "$STATUS" -eq 124 ] || {
    cat "$WORK/window.log" >&2
    fail "the window did not open from the planted folder (status $STATUS)"
}
LOADED=$(cd "$START" && ls ./*.loaded 2>/dev/null || true)
[ -z "$LOADED" ] || fail "planted libraries were loaded: $LOADED"
echo "OK: batch, help and window ran from a folder of planted Qt libraries without loading one"
