#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# First paint: from the start of the program to the first painting of its window, as the X server
# sees it (XDamage on a private Xvfb, no window manager), for Vornak and for a minimal shown Qt
# window, taken in turns in one sitting. Builds build-release/ and prints a Markdown table.
#   bench/first_paint.sh [RUNS] [PROGRAM_FOLDER]
# RUNS: 30; PROGRAM_FOLDER: a built program folder to measure instead (an A/B against another build).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-30}
. scripts/common.sh
. bench/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" xvfb libxcb-damage0-dev pkg-config

vornak_bench_program "${2:-}"

WORK=$(mktemp -d)
cleanup()
{
    [ -n "${VORNAK_XVFB_PID:-}" ] && kill "$VORNAK_XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

gcc -O2 bench/first_paint_watch.c -o "$WORK/first_paint_watch" $(pkg-config --cflags --libs xcb xcb-damage)
g++ -std=c++20 -O2 -fPIC bench/minimal_window.cpp -o "$WORK/minimal_window" $(pkg-config --cflags --libs Qt6Widgets)

# A program folder of its own with the shipped data and settings of a first start.
PROGRAM="$WORK/program"
mkdir -p "$PROGRAM"
cp -r "$BUILT/." "$PROGRAM/"
rm -f "$PROGRAM"/*.ini "$PROGRAM"/*.cache
printf '[General]\r\nLanguageCode=DEFAULT\r\n' >"$PROGRAM/Settings.ini"

vornak_xvfb_start
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK"

# Warm the file cache, then alternate the two programs so load on the machine hits both alike.
"$WORK/first_paint_watch" "$PROGRAM/vornak" >/dev/null
"$WORK/first_paint_watch" "$WORK/minimal_window" >/dev/null
: >"$WORK/vornak.ms"
: >"$WORK/minimal.ms"
for _ in $(seq "$RUNS"); do
    cp "$PROGRAM/Settings.ini" "$WORK/Settings.ini.keep"
    "$WORK/first_paint_watch" "$PROGRAM/vornak" >>"$WORK/vornak.ms"
    # Ended before it could save: the next run starts from the same settings.
    cp "$WORK/Settings.ini.keep" "$PROGRAM/Settings.ini"
    "$WORK/first_paint_watch" "$WORK/minimal_window" >>"$WORK/minimal.ms"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
minimum() { sort -n "$1" | head -n 1; }
maximum() { sort -n "$1" | tail -n 1; }
VORNAK=$(median "$WORK/vornak.ms")
MINIMAL=$(median "$WORK/minimal.ms")
echo "| program, $RUNS runs each | median | min | max | ratio |"
echo "|---|---:|---:|---:|---:|"
echo "| vornak, main window | $VORNAK ms | $(minimum "$WORK/vornak.ms") ms | $(maximum "$WORK/vornak.ms") ms | $(awk "BEGIN { printf \"%.2f\", $VORNAK / $MINIMAL }") x |"
echo "| minimal shown Qt window | $MINIMAL ms | $(minimum "$WORK/minimal.ms") ms | $(maximum "$WORK/minimal.ms") ms | 1 |"
