#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy of the program folder (build/bin) is a portable program: it finds its libraries through
# run paths relative to itself, its data beside the executable, and keeps Settings.ini there.
# Argument: the program folder.
set -euo pipefail
PROGRAM_DIR=$1

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
COPY="$WORK/unpacked/Vornak"
mkdir -p "$COPY"
cp -a "$PROGRAM_DIR"/. "$COPY"
rm -f "$COPY"/*.ini

for BINARY in "$COPY/vornak" "$COPY"/*.so; do
    RUNPATH=$(readelf -d "$BINARY" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    ABSOLUTE=$(tr ':' '\n' <<<"$RUNPATH" | grep '^/' || true)
    [ -z "$ABSOLUTE" ] || fail "$(basename "$BINARY") looks for libraries in $ABSOLUTE"
done

OUTPUT=$(env -i PATH=/usr/bin:/bin HOME="$WORK/home" LANG=C.UTF-8 "$COPY/vornak" --stdout --count 3) ||
    fail "the copy could not run a batch"
[ "$(wc -l <<<"$OUTPUT")" -eq 3 ] || fail "expected 3 passwords, got: $OUTPUT"
[ -s "$COPY/Settings.ini" ] || fail "Settings.ini is not beside the copied executable"
[ ! -e "$WORK/home" ] || fail "the portable copy wrote into the home folder: $(find "$WORK/home")"
echo "OK: the copied program folder ran a batch and kept its settings beside itself"
