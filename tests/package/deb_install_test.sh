#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb, unpacks it into a throw-away root and runs the installed program there in
# batch mode as an ordinary user: the passwords must arrive and Settings.ini must land in the
# user's configuration folder, never in the (read-only) program folder.
# Arguments: CPackConfig.cmake, program folder below /usr (lib/vornak), package version.
set -euo pipefail

CPACK_CONFIG=$1
PROGRAM_DIR=$2
VERSION=$3

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The unprivileged run below must be able to reach the unpacked program.
chmod 755 "$WORK"

cpack -G DEB --config "$CPACK_CONFIG" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 || {
    cat "$WORK/cpack.log" >&2
    fail "cpack could not build the package"
}
DEBS=("$WORK"/pkg/*.deb)
[ ${#DEBS[@]} -eq 1 ] && [ -f "${DEBS[0]}" ] || fail "expected one .deb, found: ${DEBS[*]}"
DEB=${DEBS[0]}

# Control data: name, full four-part version, and dependencies that are real Debian packages
# (each one is installed here, since the program was built and linked against them).
[ "$(dpkg-deb -f "$DEB" Package)" = vornak ] || fail "package name"
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "version $(dpkg-deb -f "$DEB" Version), expected $VERSION"
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $DEPENDS"
NAMES=" $(sed -E 's/\([^)]*\)//g; s/[,|]/ /g; s/ +/ /g' <<<"$DEPENDS") "
for NEEDED in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libc6 libstdc++6; do
    [[ "$NAMES" == *" $NEEDED "* ]] || fail "Depends lacks $NEEDED"
done
for NAME in $NAMES; do
    dpkg-query -W "$NAME" >/dev/null 2>&1 || fail "dependency $NAME is not a known installed package"
done

ROOT="$WORK/root"
dpkg -x "$DEB" "$ROOT"
PROGRAM="$ROOT/usr/$PROGRAM_DIR"
for FILE in "$PROGRAM/vornak" "$PROGRAM/History.txt" "$PROGRAM/Storage.ini" \
    "$ROOT/usr/share/applications/vornak.desktop" \
    "$ROOT/usr/share/icons/hicolor/scalable/apps/vornak.svg"; do
    [ -f "$FILE" ] || fail "missing ${FILE#"$ROOT"}"
done
for FOLDER in Words Languages Languages/Flags Languages/LCLStrConsts; do
    [ -d "$PROGRAM/$FOLDER" ] || fail "missing folder /usr/$PROGRAM_DIR/$FOLDER"
done
[ -x "$PROGRAM/vornak" ] || fail "the program is not executable"
# Relative, so the link works inside the throw-away root as in /usr.
LINK=$(readlink "$ROOT/usr/bin/vornak") || fail "/usr/bin/vornak is not a link"
[ "${LINK:0:1}" != / ] || fail "/usr/bin/vornak points to the absolute path $LINK"
[ "$ROOT/usr/bin/$LINK" -ef "$PROGRAM/vornak" ] || fail "/usr/bin/vornak points to $LINK"
file "$PROGRAM/vornak" | grep -q 'ELF.*, stripped$' || fail "the installed program is not a stripped executable"

# The metadata as a software centre sees it, with the desktop entry it names.
appstreamcli validate-tree --no-net --strict "$ROOT" || fail "appstreamcli validate-tree"

# Run as a user who cannot write the program folder (root could, and would hide a misplaced file).
HOMEDIR="$WORK/home"
OUT="$WORK/out"
mkdir -p "$HOMEDIR" "$OUT"
AS_USER=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$HOMEDIR" "$OUT"
    AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
STATUS=0
"${AS_USER[@]}" env -i PATH=/usr/bin:/bin HOME="$HOMEDIR" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    "$ROOT/usr/bin/vornak" --file "$OUT/passwords.txt" >"$WORK/run.log" 2>&1 || STATUS=$?
cat "$WORK/run.log"
[ "$STATUS" -eq 0 ] || fail "the batch run ended with status $STATUS"

[ -s "$OUT/passwords.txt" ] || fail "no passwords were written"
LINES=$(wc -l <"$OUT/passwords.txt")
CRLF_LINES=$(grep -c $'\r$' "$OUT/passwords.txt" || true)
[ "$LINES" -ge 1 ] && [ "$LINES" -eq "$CRLF_LINES" ] || fail "the password file is not CR LF lines"
grep -qv $'^\r$' "$OUT/passwords.txt" || fail "the password file holds only empty lines"

SETTINGS="$HOMEDIR/.config/Orvane/Vornak/Settings.ini"
[ -s "$SETTINGS" ] || fail "Settings.ini is not in ~/.config/Orvane/Vornak (home: $(cd "$HOMEDIR" && find . -print))"
STRAY=$(find "$ROOT" -name Settings.ini)
[ -z "$STRAY" ] || fail "Settings.ini written into the installed tree: $STRAY"
echo "OK: $(basename "$DEB"), $LINES passwords, settings in ~/.config/Orvane/Vornak"
