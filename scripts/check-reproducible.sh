#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb of the current commit twice, from two clones in differently named folders, one
# after the other under a different umask, time zone and locale, and checks that both packages are
# byte-identical. When they are not, diffoscope (Debian package diffoscope-minimal) shows where.
#
#   scripts/check-reproducible.sh [COMMIT]    default: HEAD
set -euo pipefail
REPOSITORY=$(cd "$(dirname "$0")/.." && pwd)
COMMIT=$(git -C "$REPOSITORY" rev-parse "${1:-HEAD}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

build_in()
{
    local FOLDER=$1
    git clone --quiet --no-checkout "$REPOSITORY" "$FOLDER"
    git -C "$FOLDER" checkout --quiet --detach "$COMMIT"
    "$FOLDER/scripts/build-deb.sh" "$WORK/$(basename "$FOLDER").out" >"$WORK/$(basename "$FOLDER").log" 2>&1 || {
        cat "$WORK/$(basename "$FOLDER").log" >&2
        echo "The build in $FOLDER failed." >&2
        exit 1
    }
    ls "$WORK/$(basename "$FOLDER").out"/vornak_*.deb
}

FIRST=$(umask 022 && TZ=UTC LC_ALL=C.UTF-8 build_in "$WORK/vornak")
SECOND=$(umask 002 && TZ=Pacific/Kiritimati LC_ALL=POSIX build_in "$WORK/a-much-longer-folder/source-tree")
if cmp -s "$FIRST" "$SECOND"; then
    echo "Reproducible: $(basename "$FIRST") of ${COMMIT:0:12}, sha256 $(sha256sum "$FIRST" | cut -d' ' -f1)"
    exit 0
fi
echo "NOT reproducible: the two builds of ${COMMIT:0:12} differ." >&2
if command -v diffoscope >/dev/null; then
    diffoscope "$FIRST" "$SECOND" >&2 || true
else
    echo "Install diffoscope-minimal to see where." >&2
fi
exit 1
