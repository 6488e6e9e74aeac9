#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows pass: cross-builds Vornak with MinGW-w64 into build-windows/, runs the test suite
# under Wine and packs the portable vornak-<version>-windows-x64.zip and the installer
# vornak-<version>-windows-x64-setup.exe (both reproducible: file times from SOURCE_DATE_EPOCH, else
# the last commit's), then tries both as a user would. With VORNAK_SIGN_PKCS12 (a PKCS#12 file of a
# code-signing certificate; see scripts/windows-sign.sh) it also makes signed ones in
# build-windows/signed/, after the unsigned ones were compared.
#   scripts/windows.sh              everything
#   scripts/windows.sh --no-tests   build, zip and installer only
#   scripts/windows.sh --if-qt      everything, or one line saying why not when no Qt tree is at
#                                   hand (CI: building Qt would take longer than the rest)
# Qt for MinGW-w64 comes from $VORNAK_QT_MINGW (default ~/.cache/vornak/qt-6.4.2-mingw64), unpacked
# there from ../shared/cache/qt-6.4.2-mingw64.tar.xz when that exists, else built from Debian's
# qt6-base source (about 15 minutes on 15 cores).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/common.sh
. scripts/windows-common.sh

RUN_TESTS=1
case "${1:-}" in
--no-tests) RUN_TESTS=0 ;;
--if-qt)
    if ! vornak_windows_qt_at_hand; then
        echo "Windows pass skipped: no Qt for MinGW-w64 in \$VORNAK_QT_MINGW or ../shared/cache"
        exit 0
    fi
    ;;
esac

vornak_install_packages cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 qt6-base-dev \
    librsvg2-bin icoutils xvfb xauth xz-utils gettext nsis zip osslsigncode openssl
vornak_windows_qt
trap vornak_windows_stop EXIT

BUILD="$ROOT/build-windows"
# rcc stamps every built-in resource with this time, else with its file's time in this clone.
vornak_windows_source_date
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
    -DVORNAK_QT_MINGW="$VORNAK_QT_MINGW" -DCMAKE_BUILD_TYPE=Release -DVORNAK_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"${VORNAK_JOBS:-6}"

# Wine gets an X display of its own, as Windows always has a desktop; the window tests still run
# on Qt's offscreen platform unless they ask for the windows one.
vornak_xvfb_start
vornak_wine_start "$BUILD/wine-prefix"
if [ "$RUN_TESTS" = 1 ]; then
    (cd "$BUILD" && ctest --output-on-failure -j"${VORNAK_JOBS:-8}")
fi
{ read -r ZIP; read -r INSTALLER; } < <(vornak_windows_package "$BUILD")
[ -f "$INSTALLER" ] || exit 1
vornak_windows_smoke "$ZIP"
if [ "$RUN_TESTS" = 1 ]; then
    tests/windows/installer_test.sh "$INSTALLER"
    tests/windows/signing_test.sh "$BUILD"
fi
PACKAGES=("$ZIP" "$INSTALLER")
if [ -n "${VORNAK_SIGN_PKCS12:-}" ]; then
    { read -r SIGNED_ZIP; read -r SIGNED_INSTALLER; } < <(vornak_windows_package_signed "$BUILD" "$BUILD/signed")
    [ -f "$SIGNED_INSTALLER" ] || exit 1
    PACKAGES+=("$SIGNED_ZIP" "$SIGNED_INSTALLER")
fi
for FILE in "${PACKAGES[@]}"; do
    echo "$FILE: $(($(stat -c %s "$FILE") / 1024)) KiB, sha256 $(sha256sum "$FILE" | cut -d' ' -f1)"
done
