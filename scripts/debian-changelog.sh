#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes History.txt as a Debian changelog (the package's usr/share/doc/vornak/changelog.gz) into
# a file or on standard output. History.txt has one section per release, "VERSION (YYYY-MM-DD)" underlined with
# dashes, then items that begin with "- " and go on in lines indented by two blanks.
# Items are wrapped again to fit the changelog's 80 columns.
# Arguments: History.txt, package name, maintainer ("Name <mail>"), optionally the output file.
set -euo pipefail

HISTORY=$1
PACKAGE=$2
MAINTAINER=$3
[ $# -lt 4 ] || exec >"$4"

ITEM=
# Writes the item collected so far as "  * " and lines indented by four blanks.
flush_item()
{
    [ -n "$ITEM" ] || return 0
    fold -s -w 76 <<<"$ITEM" | sed 's/ *$//; 1s/^/  * /; 2,$s/^/    /'
    ITEM=
}

# The trailer of a section: its date at midnight UTC in the changelog's RFC 2822 form.
trailer()
{
    printf '\n -- %s  %s\n' "$MAINTAINER" "$(LC_ALL=C date -u -R -d "$1")"
}

VERSION_LINE='^([0-9][0-9A-Za-z.+~]*) \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$'
DATE=
while IFS= read -r LINE || [ -n "$LINE" ]; do
    LINE=${LINE%$'\r'}
    if [[ $LINE =~ $VERSION_LINE ]]; then
        flush_item
        if [ -n "$DATE" ]; then
            trailer "$DATE"
            echo
        fi
        DATE=${BASH_REMATCH[2]}
        printf '%s (%s) unstable; urgency=medium\n\n' "$PACKAGE" "${BASH_REMATCH[1]}"
    elif [ -z "$DATE" ] || [[ $LINE =~ ^-+$ ]] || [ -z "$LINE" ]; then
        continue
    elif [[ $LINE == "- "* ]]; then
        flush_item
        ITEM=${LINE#- }
    elif [[ $LINE == "  "* ]] && [ -n "$ITEM" ]; then
        ITEM+=" ${LINE#  }"
    else
        echo "$HISTORY: a line that is neither an item nor its continuation: $LINE" >&2
        exit 1
    fi
done <"$HISTORY"
[ -n "$DATE" ] || {
    echo "$HISTORY: no release section found" >&2
    exit 1
}
flush_item
trailer "$DATE"
