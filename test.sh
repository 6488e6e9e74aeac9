#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest, then every fuzz target
# for a short fixed number of runs (when clang is available).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" \
    xvfb xauth xclip xdotool gettext desktop-file-utils appstream dpkg-dev file lintian devscripts \
    dbus-daemon dbus-bin at-spi2-core python3-pyatspi
vornak_build
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/fuzz.sh
