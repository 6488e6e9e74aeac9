#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a distribution builds it: Debian's build flags (dpkg-buildflags, with every
# hardening feature), the build folder mapped away from file names, and every time in the package
# set to the commit's date, so the same commit gives the same .deb wherever and whenever it is built.
#
#   scripts/build-deb.sh [OUTPUT-FOLDER]     the .deb goes to OUTPUT-FOLDER (default: build-deb/)
set -euo pipefail
# As dpkg-buildpackage does: the modes of the package's own members must not follow the caller.
umask 022
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
OUTPUT=$(mkdir -p "${1:-$SOURCE/build-deb}" && cd "${1:-$SOURCE/build-deb}" && pwd)
cd "$SOURCE"
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" dpkg-dev file

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$SOURCE" log -1 --format=%ct 2>/dev/null) || {
        echo "Not a git checkout: set SOURCE_DATE_EPOCH to the release's time." >&2
        exit 1
    }
fi
export SOURCE_DATE_EPOCH
# dpkg-buildflags maps the current folder (the sources, with the build folder inside) to ".".
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: like Debian's own CMake helper, hand them over with the compiler flags.
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
export LDFLAGS

BUILD="$SOURCE/build-deb/tree"
rm -rf "$BUILD"
cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=None -DVORNAK_BUILD_TESTS=OFF \
    -DVORNAK_BUILD_BENCH=OFF -DVORNAK_SYSTEM_QT_CATALOGUES=ON >/dev/null
cmake --build "$BUILD" -j"${VORNAK_JOBS:-6}"
rm -f "$OUTPUT"/vornak_*.deb
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$BUILD/cpack" >/dev/null
mv "$BUILD"/cpack/vornak_*.deb "$OUTPUT/"
ls "$OUTPUT"/vornak_*.deb
