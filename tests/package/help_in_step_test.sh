#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page and the bash completion know exactly the options that "vornak --help" lists,
# and the completion offers the shipped word lists.
# Arguments: the built vornak, the manual page, the completion script.
set -euo pipefail
PROGRAM=$(realpath "$1")
MANUAL=$2
COMPLETION=$(realpath "$3")

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# An option stands at the start of a word ("-0", "--no-lower", "--LANG=de"), so "4-*-4" and
# "look-alike" name none.
options()
{
    grep -oE '(^|[][ (|,"])--?[A-Za-z0-9][-A-Za-z0-9]*' | grep -oE -- '--?[A-Za-z0-9][-A-Za-z0-9]*' | sort -u
}

HELP=$(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "$PROGRAM" --help) || fail "vornak --help failed"
FROM_HELP=$(options <<<"$HELP")
# In roff a minus is written "\-".
FROM_MANUAL=$(sed 's/\\-/-/g' "$MANUAL" | grep -v '^\.\\"' | options)
[ -n "$FROM_HELP" ] || fail "vornak --help names no option"
DIFFERENCE=$(diff <(echo "$FROM_HELP") <(echo "$FROM_MANUAL") || true)
[ -z "$DIFFERENCE" ] || fail "options of --help (<) and of the manual page (>) differ:
$DIFFERENCE"

# Every range that --help gives ("-N, --count <n>  the number ... (1 to 10000000)") stands in the
# paragraph of that option on the manual page.
while read -r OPTION LIMITS; do
    PARAGRAPH=$(sed 's/\\-/-/g' "$MANUAL" | awk -v option="$OPTION" '
        /^\.(TP|SH)/ { inside = 0 }
        /^\.B/ && index($0, option " ") { inside = 1 }
        inside')
    grep -qF "($LIMITS)" <<<"$PARAGRAPH" || fail "the manual page does not give $OPTION the range ($LIMITS)"
done < <(sed -nE 's/^ *(-[A-Za-z0-9], )?(--[a-z-]+) .*\((1 to [0-9]+)\)\.?$/\2 \3/p' <<<"$HELP")

# The strength bands: the thresholds --help states are the manual page's.
BANDS=$(tr '\n' ' ' <<<"$HELP" | tr -s ' ' | grep -oE 'weak below [0-9]+ bits, fair below [0-9]+ bits, strong below [0-9]+ bits' |
    grep -oE '[0-9]+' | paste -sd' ')
MANUAL_BANDS=$(tr '\n' ' ' <"$MANUAL" | grep -oE 'weak below [0-9]+ bits, fair below [0-9]+, strong below [0-9]+' |
    grep -oE '[0-9]+' | paste -sd' ')
[ -n "$BANDS" ] && [ "$BANDS" = "$MANUAL_BANDS" ] ||
    fail "the strength bands of --help [$BANDS] and of the manual page [$MANUAL_BANDS] differ"

# What the completion offers after "vornak" and after a switch, together.
suggest()
{
    bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vornak; printf "%s\n" "${COMPREPLY[@]}"' \
        suggest "$COMPLETION" "$@"
}
FROM_COMPLETION=$( (suggest "$PROGRAM" - && suggest "$PROGRAM" --stdout -) | sort -u)
DIFFERENCE=$(diff <(echo "$FROM_HELP") <(echo "$FROM_COMPLETION") || true)
[ -z "$DIFFERENCE" ] || fail "options of --help (<) and of the completion (>) differ:
$DIFFERENCE"

# From an empty folder, so that no file name joins the names.
SHIPPED=$(cd "$(dirname "$PROGRAM")/Words" && ls ./*.wordlist | sed 's|^\./||; s/\.wordlist$//' | sort)
EMPTY=$(mktemp -d)
trap 'rm -rf "$EMPTY"' EXIT
OFFERED=$(cd "$EMPTY" && suggest "$PROGRAM" --stdout --wordlist '' | sort)
[ "$OFFERED" = "$SHIPPED" ] || fail "the completion offers the word lists [$OFFERED], shipped: [$SHIPPED]"
# A file of the current folder is offered as the path that --wordlist reads as a file, not as a
# bare name, which would name a list of the Words folder.
touch "$EMPTY/w.txt"
OFFERED=$(cd "$EMPTY" && suggest "$PROGRAM" --stdout -w w)
[ "$OFFERED" = "./w.txt" ] || fail "the completion offers [$OFFERED] for -w w, not ./w.txt"
echo "OK: $(wc -l <<<"$FROM_HELP") options in --help, the manual page and the completion"
