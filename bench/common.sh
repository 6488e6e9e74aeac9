# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the whole-run benchmarks (peers.sh, figures.sh, first_paint.sh): the program they
# measure, the floors they compare with, a private program folder and the word lists. Sourced,
# not run.

# The floors, built into folder $1: a minimal QCoreApplication (minimal_core) and the least work
# for the same output (floor).
vornak_bench_floors()
{
    # shellcheck disable=SC2046 # pkg-config prints several flags
    g++ -std=c++20 -O2 -fPIC bench/minimal_core.cpp -o "$1/minimal_core" $(pkg-config --cflags --libs Qt6Core)
    gcc -O2 bench/floor.c -o "$1/floor"
}

# A private copy of the built program folder $2 as $1/vornak, with the default settings, so no
# run touches a user's Settings.ini.
vornak_bench_program_folder()
{
    cp -r "$2" "$1/vornak"
    rm -f "$1/vornak/Settings.ini" "$1/vornak/Options.ini" "$1/vornak/Storage.ini" "$1/vornak/WordListStrength.cache"
}

# In folder $1, beside the program folder vornak/ made above: eff.txt, the shipped English list
# without our "###" header as xkcdpass reads it (every line a word), and million.wordlist, a
# million distinct made-up words of 4 to 10 letters, the same on every run.
vornak_bench_word_lists()
{
    grep -v '^###' "$1/vornak/Words/English.wordlist" | tr -d '\r' >"$1/eff.txt"
    python3 - "$1/million.wordlist" <<'PY'
import random, string, sys
rng, words = random.Random(7), set()
while len(words) < 1000000:
    words.add("".join(rng.choice(string.ascii_lowercase) for _ in range(rng.randint(4, 10))))
open(sys.argv[1], "w").write("\n".join(sorted(words)) + "\n")
PY
}

# The program folder to measure: $1 when given, else a Release build of the program into
# build-release/ (no tests). Sets BUILT.
vornak_bench_program()
{
    BUILT=${1:-}
    if [ -z "$BUILT" ]; then
        cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNAK_BUILD_TESTS=OFF >/dev/null
        cmake --build build-release -j4 --target vornak >/dev/null
        BUILT=build-release/bin
    fi
}
