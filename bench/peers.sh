#!/usr/bin/env bash
# Whole runs of the Release build side by side with peer tools, in one sitting: hyperfine for
# the times (median of several runs, and the ratio to the peer), GNU time for the peak memory.
#   vornak --file, 1000 x 1000 characters   against  pwgen -s 1000 1000
#   vornak --file, 1000 x 6 words (EFF)      against  xkcdpass -n 6 -c 1000 on the same list
#   vornak --file, 5 x 10 (start-up floor)   against  a minimal Qt Widgets program (bench/minimal_qt.cpp)
#
#   bench/peers.sh [RUNS]       builds build-release/ and prints a Markdown table (RUNS: 30)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" hyperfine pwgen xkcdpass time python3 pkg-config
RUNS=${1:-30}

BUILD=build-release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNAK_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target vornak >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# shellcheck disable=SC2046 # pkg-config prints several flags
g++ -std=c++20 -O2 -fPIC bench/minimal_qt.cpp -o "$WORK/minimal_qt" $(pkg-config --cflags --libs Qt6Widgets)

# One private program folder per case, so no run touches a user's Settings.ini.
program_folder()
{
    local folder="$WORK/$1"
    cp -r "$BUILD/bin" "$folder"
    rm -f "$folder/Settings.ini" "$folder/Storage.ini"
    printf '%b' "$2" >"$folder/Settings.ini"
}
program_folder chars '[General]\r\nNumberOfPasswords=1000\r\nPasswordLength=1000\r\n'
program_folder words '[General]\r\nGeneratorType=2\r\nWordListName=English\r\nNumberOfWords=6\r\nNumberOfPasswords=1000\r\n'
program_folder floor '[General]\r\nNumberOfPasswords=5\r\nPasswordLength=10\r\n'
# xkcdpass reads every line as a word: the list without our "###" header. Its default word
# lengths (5 to 9 letters) would drop a third of the list, so it gets the whole range.
grep -v '^###' "$BUILD/bin/Words/English.wordlist" | tr -d '\r' >"$WORK/eff.txt"

# No display: both Qt programs pick the offscreen platform themselves, as over SSH or from cron.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
VORNAK_CHARS="$WORK/chars/vornak --file $WORK/chars.txt"
PWGEN="sh -c 'pwgen -s 1000 1000 >$WORK/pwgen.txt'"
VORNAK_WORDS="$WORK/words/vornak --file $WORK/words.txt"
XKCDPASS="sh -c 'xkcdpass -n 6 -c 1000 --min 1 --max 100 -w $WORK/eff.txt >$WORK/xkcd.txt'"
VORNAK_FLOOR="$WORK/floor/vornak --file $WORK/floor.txt"
MINIMAL_QT="$WORK/minimal_qt"

hyperfine --style basic --warmup 3 --runs "$RUNS" -N --export-json "$WORK/times.json" \
    "$VORNAK_CHARS" "$PWGEN" "$VORNAK_WORDS" "$XKCDPASS" "$VORNAK_FLOOR" "$MINIMAL_QT" >&2

peak_kb()
{
    /usr/bin/time -v sh -c "$1" 2>&1 >/dev/null | sed -n 's/^\s*Maximum resident set size (kbytes): //p'
}
for COMMAND in "$VORNAK_CHARS" "$PWGEN" "$VORNAK_WORDS" "$XKCDPASS" "$VORNAK_FLOOR" "$MINIMAL_QT"; do
    peak_kb "$COMMAND"
done >"$WORK/peaks.txt"
# The outputs are what they claim to be.
wc -l "$WORK/chars.txt" "$WORK/pwgen.txt" "$WORK/words.txt" "$WORK/xkcd.txt" "$WORK/floor.txt" >&2

python3 - "$WORK/times.json" "$WORK/peaks.txt" <<'EOF'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
peaks = [int(line) for line in open(sys.argv[2])]
names = ["vornak --file, 1000 x 1000 characters", "pwgen -s 1000 1000",
         "vornak --file, 1000 x 6 words (EFF list)", "xkcdpass -n 6 -c 1000 (same list)",
         "vornak --file, 5 x 10 (start-up floor)", "minimal Qt Widgets program, hidden window"]
print("| run | median | min | max | ratio to peer | peak memory |")
print("|---|---:|---:|---:|---:|---:|")
for i, result in enumerate(results):
    median = statistics.median(result["times"]) * 1000
    peer = statistics.median(results[i | 1]["times"]) * 1000
    ratio = "%.2f x" % (median / peer) if i % 2 == 0 else "1"
    print("| %s | %.1f ms | %.1f ms | %.1f ms | %s | %.1f MB |" % (
        names[i], median, min(result["times"]) * 1000, max(result["times"]) * 1000, ratio, peaks[i] / 1024))
EOF
