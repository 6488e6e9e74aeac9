#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest, then every fuzz target
# for a short fixed number of runs (when clang is available).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" \
    xvfb xauth xclip xdotool gettext desktop-file-utils appstream dpkg-dev file lintian devscripts \
    dbus-daemon dbus-bin dbus-x11 at-spi2-core python3-pyatspi
# The Wayland clipboard tests (a headless sway) run where these install, and are skipped otherwise.
vornak_install_packages sway weston wtype wl-clipboard qt6-wayland ||
    echo "sway, weston, wtype, wl-clipboard or qt6-wayland could not be installed: the Wayland tests are skipped." >&2
vornak_build
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/fuzz.sh
