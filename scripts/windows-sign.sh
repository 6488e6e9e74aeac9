#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs the Windows executables, DLLs or installers given, in place, with an Authenticode
# signature (osslsigncode, SHA-256): the certificate and its private key from the PKCS#12 file
# $VORNAK_SIGN_PKCS12, its password from $VORNAK_SIGN_PASSWORD (may be empty), a description URL
# from $VORNAK_SIGN_URL, and a time stamp from the RFC 3161 authority $VORNAK_SIGN_TIMESTAMP_URL
# when set. Without an authority the signing time is SOURCE_DATE_EPOCH, so that the same key
# signs the same file the same way. scripts/windows.sh calls it for the signed packages and
# makensis for the uninstaller it writes.
set -euo pipefail
[ -n "${VORNAK_SIGN_PKCS12:-}" ] || { echo "windows-sign.sh: VORNAK_SIGN_PKCS12 names no certificate" >&2; exit 1; }
PASSWORD=$(mktemp)
trap 'rm -f "$PASSWORD"' EXIT
# A file, not an argument: other users of the machine could read the command line.
printf '%s' "${VORNAK_SIGN_PASSWORD:-}" >"$PASSWORD"
OPTIONS=(-pkcs12 "$VORNAK_SIGN_PKCS12" -readpass "$PASSWORD" -h sha256 -n Vornak)
[ -n "${VORNAK_SIGN_URL:-}" ] && OPTIONS+=(-i "$VORNAK_SIGN_URL")
if [ -n "${VORNAK_SIGN_TIMESTAMP_URL:-}" ]; then
    OPTIONS+=(-ts "$VORNAK_SIGN_TIMESTAMP_URL")
else
    OPTIONS+=(-time "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH is the signing time without a time-stamp authority}")
fi
for FILE in "$@"; do
    osslsigncode sign "${OPTIONS[@]}" -in "$FILE" -out "$FILE.signed" >/dev/null
    mv "$FILE.signed" "$FILE"
done
