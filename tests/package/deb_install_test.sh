#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb and checks it as a distribution would: control data, layout, the copyright file,
# lintian, hardening-check; then installs it with dpkg into a throw-away root, runs the batch there
# as an ordinary user (with and without XDG_CONFIG_HOME) and removes it again without leftovers.
# Arguments: CPackConfig.cmake, package version, application id, build folder, YES when the build
# uses fortified libc calls (not in the sanitizer builds), source folder.
set -euo pipefail

CPACK_CONFIG=$1
VERSION=$2
APP_ID=$3
BUILD_DIR=$4
FORTIFIED=$5
SOURCE_DIR=$6
RULES_NOTICE=$SOURCE_DIR/data/Rules/password-rules.LICENSE.md

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The unprivileged runs below must be able to reach the installed program.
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

# Layout: every file in its place, and nothing outside these places (no .pot, no Settings.ini).
dpkg-deb --fsys-tarfile "$DEB" | tar -t | sed 's|^\./||' | grep -v '/$' | sort >"$WORK/files"
for FILE in usr/bin/vornak usr/share/vornak/History.txt usr/share/vornak/Storage.ini \
    usr/share/vornak/Words/English.wordlist usr/share/vornak/Languages/Vornak.de.po \
    usr/share/vornak/Rules/password-rules.json \
    usr/share/vornak/Languages/Flags/de.png usr/share/vornak/Languages/LCLStrConsts/lclstrconsts.de.po \
    usr/share/doc/vornak/copyright usr/share/doc/vornak/changelog.gz usr/share/man/man1/vornak.1.gz \
    usr/share/bash-completion/completions/vornak "usr/share/applications/$APP_ID.desktop" \
    "usr/share/metainfo/$APP_ID.metainfo.xml" usr/share/icons/hicolor/scalable/apps/vornak.svg; do
    grep -qxF "$FILE" "$WORK/files" || fail "the package lacks /$FILE"
done
STRAY=$(grep -vE '^usr/(bin/vornak|lib/([^/]+/)?vornak/[^/]+\.so[.0-9]*|share/vornak/.+|share/doc/vornak/(copyright|changelog\.gz)|share/man/man1/vornak\.1\.gz|share/bash-completion/completions/vornak|share/applications/[^/]+\.desktop|share/metainfo/[^/]+\.metainfo\.xml|share/icons/hicolor/scalable/apps/vornak\.svg)$' "$WORK/files" || true)
[ -z "$STRAY" ] || fail "files in unexpected places: $STRAY"
STRAY=$(grep -E '\.pot$|\.LICENSE\.md$|Settings\.ini$' "$WORK/files" || true)
[ -z "$STRAY" ] || fail "files that do not belong in the package: $STRAY"

# Everything from here on works on the package unpacked.
UNPACKED="$WORK/unpacked"
dpkg -x "$DEB" "$UNPACKED"
"$(dirname "${BASH_SOURCE[0]}")/run_paths_test.sh" "$UNPACKED" || fail "a run path of the package reaches outside it"

# The copyright file: machine-readable, one paragraph per licence of what the package ships, the
# word list's attribution, the full text of every licence that Debian does not carry itself.
COPYRIGHT="$UNPACKED/usr/share/doc/vornak/copyright"
head -1 "$COPYRIGHT" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
for LICENCE in GPL-3.0-or-later CC-BY-3.0-US MIT; do
    [ "$(grep -cx "License: $LICENCE" "$COPYRIGHT")" -eq 2 ] ||
        fail "copyright needs one Files paragraph and one text paragraph for $LICENCE"
done
grep -qx 'Files: data/Words/English.wordlist' "$COPYRIGHT" || fail "copyright does not name the word list"
grep -q 'Copyright: 2016 Electronic Frontier Foundation' "$COPYRIGHT" || fail "copyright lacks the EFF attribution"
grep -q 'Attribution 3.0 United States' "$COPYRIGHT" || fail "copyright lacks the text of CC BY 3.0 US"
grep -q '/usr/share/common-licenses/GPL-3' "$COPYRIGHT" || fail "copyright does not point to the GPL text"
# The MIT paragraph is the shipped notice of the site rules, word for word.
words()
{
    sed 's/^ \.$//; s/^ //' | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}
MIT_TEXT=$(awk '/^License: MIT$/ {n++; if (n == 2) {on = 1; next}} on && /^$/ {exit} on' "$COPYRIGHT" | words)
NOTICE=$(sed -n '/^Permission/,$p' "$RULES_NOTICE" | words)
[ -n "$NOTICE" ] && [ "$MIT_TEXT" = "$NOTICE" ] || fail "the MIT text in copyright differs from the site rules' notice"
grep -qF "$(head -1 "$RULES_NOTICE" | sed 's/^Copyright //')" "$COPYRIGHT" ||
    fail "copyright lacks the site rules' copyright line"
grep -q '@[A-Z_]\+@' "$COPYRIGHT" && fail "copyright holds an unfilled @VARIABLE@"
zcat "$UNPACKED/usr/share/doc/vornak/changelog.gz" | dpkg-parsechangelog -l - -S Version | grep -qx "$VERSION" ||
    fail "changelog.gz is not a Debian changelog of version $VERSION"

# No error and no warning; informational tags are listed in the test's output.
LINTIAN_LOG="$WORK/lintian.log"
STATUS=0
lintian --display-info --fail-on error,warning --tag-display-limit 0 "$DEB" >"$LINTIAN_LOG" 2>&1 || STATUS=$?
grep -v 'running with root privileges' "$LINTIAN_LOG" || true
[ "$STATUS" -eq 0 ] || fail "lintian found errors or warnings"

# The installed binaries are hardened. A binary whose libc calls all have sizes that are either
# known safe at compile time or not known at all has nothing to fortify; hardening-check then says
# "only unprotected functions found", and the compile commands prove instead that _FORTIFY_SOURCE
# was on. Its control-flow check cannot pass on Debian 12, whose C start files carry no IBT/SHSTK
# note, so it is not asked for here.
for BINARY in "$UNPACKED/usr/bin/vornak" "$UNPACKED"/usr/lib/*/vornak/*.so* "$UNPACKED"/usr/lib/vornak/*.so*; do
    [ -e "$BINARY" ] || continue
    file "$BINARY" | grep -q 'ELF.*, stripped$' || fail "${BINARY#"$UNPACKED"} is not a stripped ELF file"
    REPORT=$(hardening-check "$BINARY" || true)
    echo "$REPORT"
    for CHECK in 'Stack protected' 'Read-only relocations' 'Immediate binding'; do
        grep -q "^ $CHECK: yes" <<<"$REPORT" || fail "${BINARY#"$UNPACKED"}: $CHECK is not yes"
    done
    grep -qE '^ Position Independent Executable: (yes|no, regular shared library)' <<<"$REPORT" ||
        fail "${BINARY#"$UNPACKED"} is not position independent"
    grep -qE '^ Fortify Source functions: (yes|unknown, no protectable libc functions used|no, only unprotected functions found!)' <<<"$REPORT" ||
        fail "${BINARY#"$UNPACKED"}: fortified functions"
done
if [ "$FORTIFIED" = YES ]; then
    # The program's own sources are those under the source folder's src/, matched by the whole
    # prefix: the clone itself may lie below a folder named src.
    UNFORTIFIED=$(python3 - "$BUILD_DIR/compile_commands.json" "$SOURCE_DIR/src/" <<'PY'
import json, os, sys
commands, prefix = json.load(open(sys.argv[1])), os.path.realpath(sys.argv[2]) + os.sep
print(sum(1 for c in commands if os.path.realpath(c["file"]).startswith(prefix)
          and "_FORTIFY_SOURCE=" not in c.get("command", " ".join(c.get("arguments", [])))))
PY
)
    [ "$UNFORTIFIED" -eq 0 ] || fail "$UNFORTIFIED source files of the program were compiled without _FORTIFY_SOURCE"
fi

# The metadata as a software centre sees it, with the desktop entry it names.
appstreamcli validate-tree --no-net --strict "$UNPACKED" || fail "appstreamcli validate-tree"

# Installed and removed by dpkg itself, into a root of its own (the package has no maintainer
# scripts, and the libraries it needs are the host's).
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status"
DPKG=(dpkg --root="$ROOT" --force-not-root --force-script-chrootless --log=/dev/null)
"${DPKG[@]}" --force-depends -i "$DEB" >"$WORK/dpkg.log" 2>&1 || {
    cat "$WORK/dpkg.log" >&2
    fail "dpkg could not install the package"
}

# Batch runs as a user who cannot write the installed tree (root could, and would hide a
# misplaced file): the settings go to $XDG_CONFIG_HOME/Orvane/Vornak, or to ~/.config/Orvane/Vornak
# when the variable is unset or empty.
AS_USER=()
if [ "$(id -u)" -eq 0 ]; then
    AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run_batch()
{
    local CASE=$1 XDG=$2 EXPECTED=$3
    local HOMEDIR="$WORK/$CASE/home" OUT="$WORK/$CASE/out"
    mkdir -p "$HOMEDIR" "$OUT" "$WORK/$CASE/xdg"
    [ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$WORK/$CASE"
    local ENVIRONMENT=(PATH=/usr/bin:/bin HOME="$HOMEDIR" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen)
    [ "$XDG" = unset ] || ENVIRONMENT+=(XDG_CONFIG_HOME="${XDG//<CASE>/$WORK/$CASE}")
    local STATUS=0
    "${AS_USER[@]}" env -i "${ENVIRONMENT[@]}" "$ROOT/usr/bin/vornak" --file "$OUT/passwords.txt" \
        >"$WORK/$CASE/run.log" 2>&1 || STATUS=$?
    cat "$WORK/$CASE/run.log"
    [ "$STATUS" -eq 0 ] || fail "$CASE: the batch run ended with status $STATUS"
    local LINES CRLF_LINES
    LINES=$(wc -l <"$OUT/passwords.txt")
    CRLF_LINES=$(grep -c $'\r$' "$OUT/passwords.txt" || true)
    [ "$LINES" -ge 1 ] && [ "$LINES" -eq "$CRLF_LINES" ] || fail "$CASE: the password file is not CR LF lines"
    grep -qv $'^\r$' "$OUT/passwords.txt" || fail "$CASE: the password file holds only empty lines"
    local FOUND
    FOUND=$(cd "$WORK/$CASE" && find . -name Settings.ini | sed 's|^\./||')
    [ "$FOUND" = "${EXPECTED}/Orvane/Vornak/Settings.ini" ] ||
        fail "$CASE: Settings.ini expected in $EXPECTED/Orvane/Vornak, found: ${FOUND:-nothing}"
    echo "OK: $CASE, $LINES passwords, settings in $EXPECTED/Orvane/Vornak"
}
run_batch xdg-set '<CASE>/xdg' xdg
run_batch xdg-empty '' home/.config
run_batch xdg-unset unset home/.config
run_batch xdg-relative 'xdg' home/.config
# A window start loads the window library from the installed library folder: the window is still
# up when the time runs out.
mkdir -p "$WORK/window"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$WORK/window"
STATUS=0
"${AS_USER[@]}" env -i PATH=/usr/bin:/bin HOME="$WORK/window" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    timeout 3 "$ROOT/usr/bin/vornak" >"$WORK/window.log" 2>&1 || STATUS=$?
[ "$STATUS" -eq 124 ] || {
    cat "$WORK/window.log" >&2
    fail "the installed program could not open its window (status $STATUS)"
}
echo "OK: the window opened from the installed tree"
STRAY=$(find "$ROOT" -name Settings.ini)
[ -z "$STRAY" ] || fail "Settings.ini written into the installed tree: $STRAY"

"${DPKG[@]}" --purge vornak >"$WORK/dpkg.log" 2>&1 || {
    cat "$WORK/dpkg.log" >&2
    fail "dpkg could not remove the package"
}
LEFT=$(cd "$ROOT" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' ! -path './var/lib/dpkg/*')
[ -z "$LEFT" ] || fail "left behind after removal: $LEFT"
echo "OK: $(basename "$DEB") installed, run and removed"
