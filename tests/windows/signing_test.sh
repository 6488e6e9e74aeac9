#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The optional signing step of scripts/windows.sh with a certificate made here for the test: the
# programs, our DLLs, the installer and the uninstaller it writes carry an Authenticode signature
# that this certificate verifies, Qt's DLLs none; the same key signs the same packages the same
# way. Runs under the Wine session of scripts/windows.sh. Argument: the build folder.
set -euo pipefail
BUILD=$1
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
. scripts/windows-common.sh
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

verified()
{
    osslsigncode verify -CAfile "$WORK/certificate.pem" -in "$1" >"$WORK/verify.txt" 2>&1
}

openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Vornak test signing" -days 2 \
    -addext "extendedKeyUsage=codeSigning" -keyout "$WORK/key.pem" -out "$WORK/certificate.pem" 2>/dev/null
openssl pkcs12 -export -passout pass:test-only -inkey "$WORK/key.pem" -in "$WORK/certificate.pem" \
    -out "$WORK/signing.p12" 2>/dev/null
export VORNAK_SIGN_PKCS12="$WORK/signing.p12" VORNAK_SIGN_PASSWORD=test-only
unset VORNAK_SIGN_TIMESTAMP_URL
{ read -r ZIP; read -r INSTALLER; } < <(vornak_windows_package_signed "$BUILD" "$WORK/signed")
[ -f "$INSTALLER" ] || fail "no signed installer"

verified "$INSTALLER" || fail "the installer's signature: $(cat "$WORK/verify.txt")"
mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && cmake -E tar xf "$ZIP")
FOLDER=$(dirname "$(find "$WORK/unpacked" -name vornak.exe)")
for FILE in vornak.exe vornak.com vornak-core.dll vornak-window.dll; do
    verified "$FOLDER/$FILE" || fail "the signature of $FILE: $(cat "$WORK/verify.txt")"
done
! verified "$FOLDER/Qt6Core.dll" || fail "Qt6Core.dll is signed as ours"

# The uninstaller is written by the installer: installed into a folder of the test, then removed.
unset WINEPATH WINEQT_PLUGIN_PATH WINEQT_QPA_FONTDIR
TARGET='C:\vornak-signing-test'
wine "$INSTALLER" /S "/D=$TARGET" </dev/null || fail "the signed installer did not install"
INSTALLED=$(wine winepath -u "$TARGET" 2>/dev/null </dev/null)
verified "$INSTALLED/Uninstall.exe" || fail "the uninstaller's signature: $(cat "$WORK/verify.txt")"
cp "$INSTALLED/Uninstall.exe" "$WORK/Uninstall.exe"
wine "$WORK/Uninstall.exe" /S /RemoveSettings "_?=$TARGET" </dev/null || fail "the signed uninstaller failed"
[ ! -e "$INSTALLED" ] || fail "the signed uninstaller left $(find "$INSTALLED")"

{ read -r ZIP2; read -r INSTALLER2; } < <(vornak_windows_package_signed "$BUILD" "$WORK/again")
cmp -s "$ZIP" "$ZIP2" && cmp -s "$INSTALLER" "$INSTALLER2" || fail "signed twice, the packages differ"
echo "signing: programs, DLLs of ours, installer and uninstaller signed and verified; Qt's not; signed packages reproducible"
