#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest, then every fuzz target
# for a short fixed number of runs (when clang is available). The last line says what passed.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" \
    xvfb xauth xclip xdotool gettext desktop-file-utils appstream dpkg-dev file lintian devscripts \
    dbus-daemon dbus-bin dbus-x11 at-spi2-core python3-pyatspi
# The Wayland clipboard tests (a headless sway) run where these install, and are skipped otherwise.
vornak_install_packages sway weston wtype wl-clipboard qt6-wayland ||
    echo "sway, weston, wtype, wl-clipboard or qt6-wayland could not be installed: the Wayland tests are skipped." >&2
# The clipboard managers of the desktop test, each where it installs.
for manager in parcellite diodon xfce4-clipman copyq clipman; do
    vornak_install_packages "$manager" >/dev/null || echo "$manager could not be installed: the clipboard test skips it." >&2
done
vornak_build
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
CTEST=0
(cd build && ctest --output-on-failure -j"$(nproc)") | tee "$LOG" || CTEST=$?
# "100% tests passed, 0 tests failed out of 85"
TESTS=$(grep -E '^[0-9]+% tests passed' "$LOG" | tail -1)
FUZZ=0
scripts/fuzz.sh | tee "$LOG" || FUZZ=$?
TARGETS=$(grep -c '^fuzz_' "$LOG" || true)
FUZZED="$TARGETS fuzz targets without a finding"
[ "$TARGETS" -eq 0 ] && FUZZED="fuzz targets skipped"
if [ "$CTEST" -eq 0 ] && [ "$FUZZ" -eq 0 ]; then
    echo "test.sh: passed: ctest ${TESTS:-(no summary)}; $FUZZED."
else
    echo "test.sh: FAILED: ctest ${TESTS:-(no summary)} (status $CTEST); fuzz status $FUZZ." >&2
    exit 1
fi
