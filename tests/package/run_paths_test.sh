#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every ELF file below the given folders looks for libraries only in absolute folders and in
# folders relative to itself ($ORIGIN). The loader reads an empty entry, ".", or any other relative
# one against the current folder, where anyone may have left a library named like Qt's.
# Arguments: the folders (a program folder, an unpacked package).
set -euo pipefail

FAULTS=()
CHECKED=0
while IFS= read -r -d '' FILE; do
    head -c 4 "$FILE" | cmp -s - <(printf '\177ELF') || continue
    CHECKED=$((CHECKED + 1))
    while IFS= read -r SEARCH_PATH; do
        # One entry per line, the empty ones (a leading, doubled or trailing ":") included.
        BAD=$(awk 'BEGIN { FS = ":" } { if (NF == 0) print "(empty)"; for (i = 1; i <= NF; i++) print ($i == "" ? "(empty)" : $i) }' \
            <<<"$SEARCH_PATH" | grep -vE '^(/|\$ORIGIN$|\$ORIGIN/|\$\{ORIGIN\}$|\$\{ORIGIN\}/)' | sort -u | paste -sd ' ' || true)
        [ -z "$BAD" ] || FAULTS+=("${FILE}: [${SEARCH_PATH}] has ${BAD}")
    done < <(readelf -d "$FILE" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
done < <(find "$@" -type f -print0)

[ "$CHECKED" -gt 0 ] || { echo "FAIL: no ELF file in $*" >&2; exit 1; }
if [ ${#FAULTS[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${FAULTS[@]}" >&2
    exit 1
fi
echo "OK: $CHECKED ELF files in $* search only absolute folders and their own"
