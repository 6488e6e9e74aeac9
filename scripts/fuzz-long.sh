#!/usr/bin/env bash
# The long pass: every fuzz target (or the ones named) for ten minutes, all at once, with the
# sanitizers of the fuzz build (AddressSanitizer, UndefinedBehaviorSanitizer) and no fixed seed,
# so that each pass tries new inputs. VORNAK_FUZZ_SECONDS changes the time. The gate keeps the
# short deterministic pass of scripts/fuzz.sh; this one is run by hand before a release.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${VORNAK_FUZZ_SECONDS:-600}"
export VORNAK_FUZZ_JOBS="${VORNAK_FUZZ_JOBS:-$(ls fuzz/fuzz_*.cpp | wc -l)}"
exec scripts/fuzz.sh -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 "$@"
