#!/usr/bin/env bash
# Whole runs of the Release build side by side with peer tools, in one sitting: hyperfine for
# the times (median of several runs, and the ratio to the peer), GNU time for the peak memory.
#   vornak --stdout, 1 000 000 x 16 characters  against  bench/floor.c (the least work for the same output)
#   vornak --stdout, 1000 x 1000 characters     against  bench/floor.c and pwgen -s 1000 1000
#   vornak --stdout, 1000 x 6 words (EFF)       against  xkcdpass -n 6 -c 1000 on the same list
#   vornak --stdout, 1000 x 6 words from a list of a million words, against xkcdpass on that list
#   vornak --stdout, 5 x 10 (start-up floor)    against  a minimal QCoreApplication (bench/minimal_core.cpp)
#   vornak --stdout, one password               against  keepassxc-cli generate (one password per call),
#                                                        and 1000 calls of each
#   vornak --stdout, 10 000 000 passwords of 16 characters: time and peak memory
#
#   bench/peers.sh [RUNS]       builds build-release/ and prints Markdown tables (RUNS: 20)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
. bench/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" hyperfine pwgen xkcdpass keepassxc time python3 pkg-config
RUNS=${1:-20}

BUILD=build-release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNAK_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j4 --target vornak >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
vornak_bench_floors "$WORK"

vornak_bench_program_folder "$WORK" "$BUILD/bin"
V="$WORK/vornak/vornak --stdout"
# xkcdpass's default word lengths (5 to 9 letters) would drop a third of the list, so it gets the
# whole range.
vornak_bench_word_lists "$WORK"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

quiet() { printf "sh -c '%s >/dev/null'" "$1"; }
CASES=(
    "vornak --stdout, 1 000 000 x 16 :: $(quiet "$V --count 1000000 --length 16")"
    "floor 1000000 16 (bench/floor.c) :: $(quiet "$WORK/floor 1000000 16")"
    "vornak --stdout, 1000 x 1000 characters :: $(quiet "$V --count 1000 --length 1000")"
    "floor 1000 1000 (bench/floor.c) :: $(quiet "$WORK/floor 1000 1000")"
    "pwgen -s 1000 1000 :: $(quiet "pwgen -s 1000 1000")"
    "vornak --stdout, 1000 x 6 words (EFF list) :: $(quiet "$V --count 1000 --words 6 --wordlist English")"
    "xkcdpass -n 6 -c 1000 (same list) :: $(quiet "xkcdpass -n 6 -c 1000 --min 1 --max 100 -w $WORK/eff.txt")"
    "vornak --stdout, 1000 x 6 words (a million words) :: $(quiet "$V --count 1000 --words 6 --wordlist $WORK/million.wordlist")"
    "xkcdpass -n 6 -c 1000 (same list) :: $(quiet "xkcdpass -n 6 -c 1000 --min 1 --max 100 -w $WORK/million.wordlist")"
    "vornak --stdout, 5 x 10 (start-up floor) :: $(quiet "$V --count 5")"
    "minimal QCoreApplication program :: $(quiet "$WORK/minimal_core")"
    "vornak --stdout, 1 password of 20 :: $(quiet "$V --count 1 --length 20")"
    "keepassxc-cli generate -L 20 :: $(quiet "keepassxc-cli generate -L 20")"
    "vornak --stdout, 1 password, 1000 calls :: $(quiet "for i in \$(seq 1000); do $V --count 1 --length 20; done")"
    "keepassxc-cli generate, 1000 calls :: $(quiet "for i in \$(seq 1000); do keepassxc-cli generate -L 20; done")"
    "vornak --stdout, 10 000 000 x 16 :: $(quiet "$V --count 10000000 --length 16")"
)
COMMANDS=()
for CASE in "${CASES[@]}"; do COMMANDS+=("${CASE#* :: }"); done
# The first run with a list works out its strength and keeps it; the warm-up runs pay for that.
# The 1000-call and ten-million cases run for seconds: fewer runs of them.
hyperfine --style basic --warmup 2 --runs "$RUNS" -N --export-json "$WORK/fast.json" "${COMMANDS[@]:0:13}" >&2
hyperfine --style basic --warmup 1 --runs 3 -N --export-json "$WORK/slow.json" "${COMMANDS[@]:13}" >&2

for COMMAND in "${COMMANDS[@]}"; do
    /usr/bin/time -v sh -c "$COMMAND" 2>&1 >/dev/null | sed -n 's/^\s*Maximum resident set size (kbytes): //p'
done >"$WORK/peaks.txt"
# The outputs are what they claim to be, and the floor makes the same shape of output.
[ "$($V --count 1000 --length 1000 | wc -l)" = 1000 ] && [ "$($V --count 1000000 --length 16 | wc -c)" = 17000000 ]
[ "$("$WORK/floor" 1000000 16 | wc -c)" = 17000000 ]

NAMES=$(printf '%s\n' "${CASES[@]}" | sed 's/ :: .*//')
python3 - "$WORK/fast.json" "$WORK/slow.json" "$WORK/peaks.txt" "$NAMES" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"] + json.load(open(sys.argv[2]))["results"]
peaks = [int(line) for line in open(sys.argv[3])]
names = sys.argv[4].split("\n")
median = [statistics.median(r["times"]) * 1000 for r in results]
# Each Vornak case against the peers that follow it, up to the next Vornak case.
peers = {1: 0, 3: 2, 4: 2, 6: 5, 8: 7, 10: 9, 12: 11, 14: 13}
print("| run | median | min | max | Vornak / this | peak memory |")
print("|---|---:|---:|---:|---:|---:|")
for i, r in enumerate(results):
    ratio = "%.3f x" % (median[peers[i]] / median[i]) if i in peers else ""
    print("| %s | %.1f ms | %.1f ms | %.1f ms | %s | %.1f MB |" % (
        names[i], median[i], min(r["times"]) * 1000, max(r["times"]) * 1000, ratio,
        peaks[i] / 1024))
PY
