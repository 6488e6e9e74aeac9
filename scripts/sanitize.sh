#!/usr/bin/env bash
# Second CI pass: the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/. Any report fails the test it happens in (no recovery).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" xvfb xauth xclip gettext

# Debug keeps every check the optimiser could otherwise fold away; benchmarks add nothing here.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNAK_SANITIZE=ON -DVORNAK_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0:${ASAN_OPTIONS:-}"
# Quoted: the clone's path may hold a space, at which the sanitizers' option parser would stop.
export LSAN_OPTIONS="suppressions='$PWD/scripts/lsan.supp':print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
cd build-sanitize
ctest --output-on-failure -j"$(nproc)"
