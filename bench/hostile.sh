#!/usr/bin/env bash
# Big and hostile input, whole runs of the Release build: each case at a quarter and at its full
# size, with wall time and peak memory from GNU time, so that the growth can be read off (a linear
# cost makes the full size about four times the quarter). Then the window's list tools on a
# 1000 x 1000 list (bench_hostile) with the next F5 after each.
#
#   bench/hostile.sh            builds build-release/ and prints the table
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" time python3

BUILD=build-release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNAK_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target vornak bench_hostile bench_generator >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Writes the inputs of one size (in MB of input) into $WORK/in-<size>/.
make_inputs()
{
    python3 - "$WORK/in-$1" "$1" <<'EOF'
import os, random, sys
folder, megabytes = sys.argv[1], float(sys.argv[2])
size = int(megabytes * 1000 * 1000)
os.makedirs(folder, exist_ok=True)
rng = random.Random(7)
letters = "abcdefghijklmnopqrstuvwxyz"
# Word list: random words of 3 to 10 letters, one per line (CR LF), after a header line.
with open(os.path.join(folder, "Big.wordlist"), "wb") as out:
    out.write(b"### generated\r\n")
    chunk = []
    written = 0
    while written < size:
        word = "".join(rng.choice(letters) for _ in range(rng.randint(3, 10))).encode() + b"\r\n"
        chunk.append(word)
        written += len(word)
        if len(chunk) == 100000:
            out.write(b"".join(chunk))
            chunk = []
    out.write(b"".join(chunk))
# A word list that is one line of letters, no line end.
with open(os.path.join(folder, "Line.wordlist"), "wb") as out:
    block = "".join(rng.choice(letters) for _ in range(1000000)).encode()
    left = size // 2
    while left > 0:
        out.write(block[:left])
        left -= len(block)
# Settings.ini: the real keys after a flood of unknown entries.
with open(os.path.join(folder, "Junk.ini"), "wb") as out:
    out.write(b"[General]\r\n")
    written, n = 0, 0
    while written < size // 2:
        line = b"Unknown%d=%s\r\n" % (n, b"v" * 30)
        out.write(line)
        written += len(line)
        n += 1
    out.write(b"PasswordLength=12\r\nNumberOfPasswords=5\r\n")
# Settings.ini: one custom character set value as long as the rest together.
with open(os.path.join(folder, "Value.ini"), "wb") as out:
    out.write(b"[General]\r\nUseCustomChars=1\r\nUseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\n")
    out.write(b"CustomChars=" + "".join(rng.choice(letters) for _ in range(size // 2)).encode() + b"\r\n")
EOF
}

# A fresh private program folder with the word lists of one size.
program_folder()
{
    local folder="$WORK/program"
    rm -rf "$folder"
    cp -r "$BUILD/bin" "$folder"
    rm -f "$folder/Settings.ini" "$folder/Storage.ini"
    cp "$WORK/in-$1/Big.wordlist" "$WORK/in-$1/Line.wordlist" "$folder/Words/"
    echo "$folder"
}

# Prints "seconds peak-MB exit-status" of one run.
measure()
{
    local log="$WORK/time.log" status=0
    /usr/bin/time -v "$@" >/dev/null 2>"$log" || status=$?
    awk -v status="$status" '/Elapsed \(wall clock\)/ { n = split($NF, t, ":"); s = t[n] + (n > 1 ? 60 * t[n-1] : 0) }
        /Maximum resident set size/ { m = $NF / 1024 }
        END { printf "%.2f s %6.0f MB exit %d", s, m, status }' "$log"
}

run_case()
{
    local name=$1 settings=$2
    shift 2
    local line="$name"
    for size in 25 100; do
        local folder
        folder=$(program_folder "$size")
        case "$settings" in
        *.ini) cp "$WORK/in-$size/$settings" "$folder/Settings.ini" ;;
        *) printf '%b' "$settings" >"$folder/Settings.ini" ;;
        esac
        line="$line | $(measure "$folder/vornak" --file "$WORK/out.txt") $(stat -c %s "$WORK/out.txt" 2>/dev/null || echo 0) B out"
    done
    echo "$line"
}

make_inputs 25
make_inputs 100
echo "case | quarter size: time, peak memory, status, output | full size: the same"
run_case "word list of 25 / 100 MB, 1000 x 6 words" \
    '[General]\r\nGeneratorType=2\r\nWordListName=Big\r\nNumberOfWords=6\r\nNumberOfPasswords=1000\r\n'
run_case "word list of one 12.5 / 50 MB line, 1 x 1 word" \
    '[General]\r\nGeneratorType=2\r\nWordListName=Line\r\nNumberOfWords=1\r\nNumberOfPasswords=1\r\n'
run_case "Settings.ini of 12.5 / 50 MB unknown entries" Junk.ini
run_case "Settings.ini with a 12.5 / 50 MB custom character set, 5 x 10" Value.ini

# A template of 250000 / 1000000 characters pasted into the settings by hand: the window's edit
# keeps at most 32767 of them (Qt's line edit limit), the generator bench takes the whole one.
template_line="template of 250000 / 1000000 characters, 10 x 1000"
for chars in 250000 1000000; do
    folder=$(program_folder 25)
    python3 -c "import sys; sys.stdout.write('[General]\r\nUseCustomFormat=1\r\nPasswordLength=1000\r\nNumberOfPasswords=10\r\nCustomFormat=' + '-*' * ($chars // 2) + '\r\n')" >"$folder/Settings.ini"
    template_line="$template_line | $(measure "$folder/vornak" --file "$WORK/out.txt") $(stat -c %s "$WORK/out.txt") B out"
done
echo "$template_line"

echo
echo "FormatPassword with the whole million-character template (bench_generator):"
"$BUILD/bench/bench_generator" --benchmark_filter=BM_LongTemplate 2>/dev/null | grep BM_
echo
echo "List tools of the window on 1000 x 1000 characters, and the F5 of 5 x 10 after each:"
echo "peak memory of the whole bench program: $(measure "$BUILD/bench/bench_hostile" --benchmark_min_time=1)"
"$BUILD/bench/bench_hostile" 2>/dev/null | grep BM_
