#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What immediate binding (-z now) costs at start-up: the program built twice, with and without
# -z now, started in pairs (A with -z now, B without) by farm-bench, or by hyperfine where
# farm-bench is missing. The arguments are vornak's (default: --version).
#
#   scripts/binding-cost.sh [VORNAK-ARGUMENTS...]     e.g. scripts/binding-cost.sh --stdout --count 5
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}"
[ $# -gt 0 ] || set -- --version

for VARIANT in now lazy; do
    LAZY=OFF
    [ "$VARIANT" = now ] || LAZY=ON
    cmake -S . -B "build-binding-$VARIANT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNAK_BUILD_TESTS=OFF \
        -DVORNAK_BUILD_BENCH=OFF -DVORNAK_LAZY_BINDING=$LAZY >/dev/null
    cmake --build "build-binding-$VARIANT" -j"${VORNAK_JOBS:-6}" --target vornak >/dev/null
done
NOW=(build-binding-now/bin/vornak "$@")
LAZY=(build-binding-lazy/bin/vornak "$@")
export QT_QPA_PLATFORM=offscreen
if command -v farm-bench >/dev/null; then
    farm-bench -n 40 --warmup 3 --vs "${LAZY[*]}" -- "${NOW[@]}"
else
    vornak_install_packages hyperfine
    hyperfine -N --warmup 3 --runs 100 "${NOW[*]}" "${LAZY[*]}"
fi
