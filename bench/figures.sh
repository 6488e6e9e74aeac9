#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every whole-run figure of Vornak beside its floor or peer, in one sitting, as one Markdown table:
# each row runs the two commands in turn (A B A B ...), so a machine whose speed drifts hits both
# alike, and gives the median of the pairwise wall-time ratios with their range, and Vornak's peak
# memory. Rules set the length of 10 000 (the command line stops at 1000). The first paint comes
# from bench/first_paint.sh, measured the same way.
#   bench/figures.sh [PAIRS] [PROGRAM_FOLDER]
# PAIRS: 9; PROGRAM_FOLDER: a built program folder to measure instead of build-release/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PAIRS=${1:-9}
. scripts/common.sh
. bench/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" xkcdpass python3 pkg-config

vornak_bench_program "${2:-}"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
vornak_bench_floors "$WORK"
vornak_bench_program_folder "$WORK" "$BUILT"
vornak_bench_word_lists "$WORK"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

V="$WORK/vornak/vornak --stdout"
X="xkcdpass -n 6 -c 1000 --min 1 --max 100"
CACHE="$WORK/vornak/WordListStrength.cache"
# name | Vornak's command | the floor's or peer's | what runs before each Vornak run ("" for nothing)
ROWS=(
    "1 000 000 x 16|$V --count 1000000 --length 16|$WORK/floor 1000000 16|"
    "16 000 x 1000|$V --count 16000 --length 1000|$WORK/floor 16000 1000|"
    "1000 x 1000|$V --count 1000 --length 1000|$WORK/floor 1000 1000|"
    "1000 x 6 words, EFF list / xkcdpass|$V --count 1000 --words 6 --wordlist English|$X -w $WORK/eff.txt|"
    "1000 x 6 words, a million words, kept figure / xkcdpass|$V --count 1000 --words 6 --wordlist $WORK/million.wordlist|$X -w $WORK/million.wordlist|"
    "the same, first run with the list / xkcdpass|$V --count 1000 --words 6 --wordlist $WORK/million.wordlist|$X -w $WORK/million.wordlist|rm -f $CACHE"
    "the same after -W 7 / the kept run|$V --count 1000 --words 7 --wordlist $WORK/million.wordlist|$V --count 1000 --words 6 --wordlist $WORK/million.wordlist|"
    "1000 x 10000, allowed: digit; max-consecutive: 2|$V --count 1000 --rules 'minlength: 10000; maxlength: 10000; allowed: digit; max-consecutive: 2'|$WORK/floor 1000 10000|"
    "--count 5 / minimal QCoreApplication|$V --count 5|$WORK/minimal_core|"
)
printf '%s\n' "${ROWS[@]}" >"$WORK/rows.txt"

python3 - "$WORK/rows.txt" "$PAIRS" <<'PY'
import os, shlex, statistics, subprocess, sys, time

def run(command):
    """Wall seconds and peak memory (MB) of one run, its output thrown away."""
    # Spawned, not forked: a forked child would count this interpreter's memory as its peak.
    arguments = shlex.split(command)
    quiet = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0), (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    start = time.perf_counter()
    pid = os.posix_spawnp(arguments[0], arguments, os.environ, file_actions=quiet)
    _, status, usage = os.wait4(pid, 0)
    if status != 0:
        sys.exit("failed: " + command)
    return time.perf_counter() - start, usage.ru_maxrss / 1024

rows, pairs = open(sys.argv[1]).read().splitlines(), int(sys.argv[2])
print("| case | ratio, median (min-max) | Vornak median | other median | Vornak peak |")
print("|---|---:|---:|---:|---:|")
for row in rows:
    name, a, b, prepare = row.split("|")
    run(a), run(b)  # warm the file cache (and keep the word list figure, unless prepared away)
    ratios, times_a, times_b, peak = [], [], [], 0.0
    for _ in range(pairs):
        if prepare:
            subprocess.run(shlex.split(prepare), check=True)
        ta, pa = run(a)
        tb, _ = run(b)
        ratios.append(ta / tb)
        times_a.append(ta)
        times_b.append(tb)
        peak = max(peak, pa)
    print("| %s | %.2f x (%.2f-%.2f) | %.1f ms | %.1f ms | %.1f MB |" % (
        name, statistics.median(ratios), min(ratios), max(ratios),
        statistics.median(times_a) * 1000, statistics.median(times_b) * 1000, peak))
PY
bench/first_paint.sh "$((PAIRS * 3))" "$BUILT" | tail -n 2
