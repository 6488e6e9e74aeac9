#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# As scripts/check-reproducible.sh does for the .deb: builds the Windows zip and installer of the
# current commit twice, from two clones in differently named folders, one after the other under a
# different umask, time zone and locale, and checks that both come out byte-identical. When they
# do not, diffoscope (Debian package diffoscope-minimal) shows where.
#
#   scripts/windows-reproducible.sh [COMMIT]    default: HEAD
set -euo pipefail
REPOSITORY=$(cd "$(dirname "$0")/.." && pwd)
COMMIT=$(git -C "$REPOSITORY" rev-parse "${1:-HEAD}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Both clones unpack the prepared Qt tree from the repository's neighbourhood, or find it built.
export VORNAK_QT_MINGW=${VORNAK_QT_MINGW:-$HOME/.cache/vornak/qt-6.4.2-mingw64}
if [ ! -f "$VORNAK_QT_MINGW/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    (ROOT=$REPOSITORY && . "$REPOSITORY/scripts/common.sh" && . "$REPOSITORY/scripts/windows-common.sh" && vornak_windows_qt)
fi

build_in()
{
    local FOLDER=$1
    git clone --quiet --no-checkout "$REPOSITORY" "$FOLDER"
    git -C "$FOLDER" checkout --quiet --detach "$COMMIT"
    "$FOLDER/scripts/windows.sh" --no-tests >"$FOLDER.log" 2>&1 || {
        cat "$FOLDER.log" >&2
        echo "The build in $FOLDER failed." >&2
        exit 1
    }
    ls "$FOLDER"/build-windows/vornak-*-windows-x64.zip "$FOLDER"/build-windows/vornak-*-windows-x64-setup.exe
}

mapfile -t FIRST < <(umask 022 && TZ=UTC LC_ALL=C.UTF-8 build_in "$WORK/vornak")
mapfile -t SECOND < <(umask 002 && TZ=Pacific/Kiritimati LC_ALL=POSIX build_in "$WORK/a-much-longer-folder/source-tree")
[ "${#FIRST[@]}" = 2 ] && [ "${#SECOND[@]}" = 2 ] || exit 1
STATUS=0
for I in 0 1; do
    if cmp -s "${FIRST[$I]}" "${SECOND[$I]}"; then
        echo "Reproducible: $(basename "${FIRST[$I]}") of ${COMMIT:0:12}, sha256 $(sha256sum "${FIRST[$I]}" | cut -d' ' -f1)"
    else
        echo "NOT reproducible: the two builds' $(basename "${FIRST[$I]}") of ${COMMIT:0:12} differ." >&2
        if command -v diffoscope >/dev/null; then
            diffoscope "${FIRST[$I]}" "${SECOND[$I]}" >&2 || true
        else
            echo "Install diffoscope-minimal to see where." >&2
        fi
        STATUS=1
    fi
done
exit $STATUS
