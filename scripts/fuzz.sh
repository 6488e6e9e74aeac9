#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs every target (or the ones
# named), seeded from fuzz/corpus/<target>/. The committed seeds are only read: each pass starts
# from an empty build-fuzz/corpus/<target>/, which receives the new inputs; a crash is kept in
# build-fuzz/artifacts/<target>/.
#
#   scripts/fuzz.sh                                  short pass: 20000 runs per target from a fixed
#                                                    seed, the same result on every clean clone
#   scripts/fuzz.sh -max_total_time=1200 [TARGET...]  any libFuzzer flags replace the default
#   scripts/fuzz-long.sh [TARGET...]                 every target for ten minutes at once
#
# What makes the short pass repeatable: the seeds are handed over as a list sorted by name (a
# folder would be read in the order the file system keeps it, which differs between clones and
# changes what the fuzzer tries), the output folder starts empty (an earlier pass's finds would
# be seeds too), the output folder is never reread while running (-reload=0: libFuzzer rereads
# it every second by default, so what it runs would depend on the machine's speed), Qt's hashes
# have one seed, a target that draws random bytes draws them from its input (TFuzzRandom), and the
# targets run without address space randomization where the system allows it, with paths of one
# length and a fixed environment (the comparisons that libFuzzer records to
# steer its mutations include addresses, which otherwise differ from run to run and clone to clone).
# VORNAK_FUZZ_JOBS caps the build jobs and the targets run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
if ! vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev || ! command -v clang++ >/dev/null; then
    echo "clang with libFuzzer is not available: fuzz targets skipped." >&2
    exit 0
fi

FLAGS=()
TARGETS=()
for ARG in "$@"; do
    case "$ARG" in
    -*) FLAGS+=("$ARG") ;;
    *) TARGETS+=("$ARG") ;;
    esac
done
[ ${#FLAGS[@]} -eq 0 ] && FLAGS=(-runs=20000 -seed=1)

JOBS="${VORNAK_FUZZ_JOBS:-$(nproc)}"
BUILD="$PWD/build-fuzz"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORNAK_FUZZ=ON -DVORNAK_BUILD_TESTS=OFF -DVORNAK_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target vornak_fuzz

if [ ${#TARGETS[@]} -eq 0 ]; then
    for SOURCE in fuzz/fuzz_*.cpp; do
        TARGETS+=("$(basename "$SOURCE" .cpp)")
    done
fi

# AddressSanitizer keeps what is freed: 256 MB of quarantine by default, and the memory behind it
# is not given back to the system. A target that allocates much per run in changing sizes
# (fuzz_StorageTokens and fuzz_Settings read the special folders, files and environment for every
# input) grew so to the 2 GB limit within ten minutes with 24 MB live. A smaller quarantine, still
# far beyond one run's allocations, and memory given back every second keep it under a gigabyte.
ASAN="detect_leaks=1:quarantine_size_mb=32:allocator_release_to_os_interval_ms=1000:${ASAN_OPTIONS:-}"
UBSAN="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
FIXED_ADDRESSES=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    FIXED_ADDRESSES=(setarch "$(uname -m)" -R)
fi
# The targets and their libraries copied under a name of fixed length in a fresh temporary folder,
# the seeds, corpus and artifacts linked there, so that no path a target sees (its own included,
# which the storage parser expands) varies in length with where the clone lies.
FIXED=$(mktemp -d /tmp/vornak-fuzz.XXXXXX)
trap 'rm -rf "$FIXED"' EXIT
mkdir -p "$FIXED/b/fuzz" "$BUILD/corpus" "$BUILD/artifacts"
for TARGET in "${TARGETS[@]}"; do
    cp "$BUILD/fuzz/$TARGET" "$FIXED/b/fuzz/"
done
cp -a "$BUILD/bin" "$FIXED/b/bin"
ln -s "$BUILD/corpus" "$FIXED/b/corpus"
ln -s "$BUILD/artifacts" "$FIXED/b/artifacts"
ln -s "$PWD/fuzz" "$FIXED/fuzz"
declare -A PIDS
RUNNING=()
for TARGET in "${TARGETS[@]}"; do
    rm -rf "$BUILD/corpus/$TARGET"
    mkdir -p "$BUILD/corpus/$TARGET" "$BUILD/artifacts/$TARGET"
    (cd "$BUILD" && find "../fuzz/corpus/$TARGET" -type f -print | LC_ALL=C sort | sed "s|^|$FIXED/b/|" |
        paste -sd, >"$FIXED/b/$TARGET.seeds")
    DICT=()
    [ -f "fuzz/$TARGET.dict" ] && DICT=(-dict="$FIXED/b/../fuzz/$TARGET.dict")
    # An environment of its own: with fixed addresses, the length of every argument and variable
    # still moves the stack. The storage and i18n parsers link the GUI library; none of them opens
    # a window. Qt seeds its hash tables at random in every process, which changes the paths a
    # look-up takes: one fixed seed. A parser that needs seconds for one small input is a bug of
    # its own (quadratic time).
    (cd "$FIXED/b" && exec env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen QT_HASH_SEED=0 ASAN_OPTIONS="$ASAN" \
        UBSAN_OPTIONS="$UBSAN" "${FIXED_ADDRESSES[@]}" "$FIXED/b/fuzz/$TARGET" -reload=0 \
        -seed_inputs=@"$FIXED/b/$TARGET.seeds" -timeout=10 -rss_limit_mb=2048 "${FLAGS[@]}" "${DICT[@]}" \
        -artifact_prefix="$FIXED/b/artifacts/$TARGET/" "$FIXED/b/corpus/$TARGET" >"$BUILD/$TARGET.log" 2>&1) &
    PIDS[$TARGET]=$!
    RUNNING+=($!)
    if [ ${#RUNNING[@]} -ge "$JOBS" ]; then
        # Wait for the oldest; its status is collected below (bash keeps it).
        wait "${RUNNING[0]}" || true
        RUNNING=("${RUNNING[@]:1}")
    fi
done

FAILED=0
for TARGET in "${TARGETS[@]}"; do
    if wait "${PIDS[$TARGET]}"; then
        # The last figures without the speed and memory, which differ from run to run.
        echo "$TARGET: $(grep -E '^#[0-9]+' "$BUILD/$TARGET.log" | tail -1 | sed -E 's/[[:space:]]+exec\/s:.*//')"
    else
        echo "$TARGET: FAILED (log: $BUILD/$TARGET.log)" >&2
        tail -40 "$BUILD/$TARGET.log" >&2
        FAILED=1
    fi
done
exit $FAILED
