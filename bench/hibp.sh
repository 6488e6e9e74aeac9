#!/usr/bin/env bash
# vornak --check --hibp against keepassxc-cli analyze --hibp on one generated breach list of a few
# gigabytes in the published form (HASH:COUNT, ordered by hash, CR LF), 1000 passwords: 500 of them
# in the list with known counts, 500 not. keepassxc-cli reads them from a database made for it.
# Each program runs warm (the list in the page cache: the best of three runs) and cold (the list's
# pages dropped from the cache with posix_fadvise first), with its wall time and peak memory; vornak
# also on a list of the 500 known lines alone, so its memory on a small and a big list can be set
# side by side, and with --check alone, the estimator's share. The list and the database live in a
# temporary folder that is deleted at the end.
#
#   bench/hibp.sh [SIZE_GB]     (SIZE_GB: 3; the folder: $TMPDIR, else /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
vornak_install_packages "${VORNAK_BUILD_PACKAGES[@]}" keepassxc time python3 gcc
SIZE_GB=${1:-3}

BUILD=build-release
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNAK_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j4 --target vornak >/dev/null

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vornak-hibp.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
gcc -O2 bench/hibp_list.c -o "$WORK/hibp_list"
cp -r "$BUILD/bin" "$WORK/vornak"
rm -f "$WORK/vornak/Settings.ini" "$WORK/vornak/Options.ini" "$WORK/vornak/Storage.ini"

# The passwords, the known lines (ordered) and the database's XML export, the same on every run.
python3 - "$WORK" <<'PY'
import base64, hashlib, random, string, sys
from xml.sax.saxutils import escape
work, rng = sys.argv[1], random.Random(11)
alphabet = string.ascii_letters + string.digits + "-_.!"
passwords = ["".join(rng.choice(alphabet) for _ in range(rng.randint(8, 16))) for _ in range(1000)]
known = sorted((hashlib.sha1(p.encode()).hexdigest().upper(), i * 37 + 1) for i, p in enumerate(passwords[:500]))
open(f"{work}/passwords.txt", "w").write("\n".join(passwords) + "\n")
open(f"{work}/known.txt", "w", newline="").write("".join(f"{h}:{c}\r\n" for h, c in known))
entries = "".join(
    f"<Entry><UUID>{base64.b64encode(hashlib.md5(str(i).encode()).digest()).decode()}</UUID>"
    f"<String><Key>Title</Key><Value>entry {i}</Value></String>"
    f"<String><Key>Password</Key><Value>{escape(p)}</Value></String></Entry>"
    for i, p in enumerate(passwords))
open(f"{work}/db.xml", "w").write(
    '<?xml version="1.0" encoding="UTF-8"?><KeePassFile><Meta><Generator>bench</Generator></Meta>'
    f"<Root><Group><UUID>AAAAAAAAAAAAAAAAAAAAAA==</UUID><Name>Root</Name>{entries}</Group></Root></KeePassFile>")
PY
"$WORK/hibp_list" "$WORK/pwned.txt" "$SIZE_GB" "$WORK/known.txt"
head -c 64 /dev/urandom >"$WORK/key"
keepassxc-cli import -q --set-key-file "$WORK/key" -t 100 "$WORK/db.xml" "$WORK/db.kdbx" </dev/null

V="$WORK/vornak/vornak"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
evict()
{
    python3 -c 'import os, sys; fd = os.open(sys.argv[1], os.O_RDONLY); os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)' "$1"
}
# One run of the command: "seconds peak-KB" (the wall time to the millisecond, GNU time's peak
# memory), its output into $WORK/out.txt.
once()
{
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$WORK/time.txt" "$@" <"$WORK/passwords.txt" >"$WORK/out.txt" 2>/dev/null
    end=$(date +%s%N)
    echo "$(awk -v n=$((end - start)) 'BEGIN { printf "%.3f", n / 1e9 }') $(cat "$WORK/time.txt")"
}
# The best of three warm runs, then a cold one.
row()
{
    local name=$1 found=$2
    shift 2
    once "$@" >/dev/null
    local best=
    for _ in 1 2 3; do
        local run
        run=$(once "$@")
        if [ -z "$best" ] || awk -v a="${run% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
            best=$run
        fi
    done
    local hits
    hits=$(grep -c -- "$found" "$WORK/out.txt" || true)
    evict "$WORK/pwned.txt"
    local cold
    cold=$(once "$@")
    printf '| %s | %s s | %s s | %s MB | %s |\n' "$name" "${best% *}" "${cold% *}" \
        "$(awk -v k="${best#* }" 'BEGIN { printf "%.1f", k / 1024 }')" "$hits"
}
echo "Breach list: $(du -h "$WORK/pwned.txt" | cut -f1), $(wc -l <"$WORK/pwned.txt") lines; 1000 passwords, 500 in the list."
echo
echo "| run | warm (best of 3) | cold | peak memory (warm) | passwords found |"
echo "|---|---:|---:|---:|---:|"
row "vornak --check --hibp (the big list)" "(count:" "$V" --check --hibp "$WORK/pwned.txt"
row "vornak --check --hibp (the 500 known lines alone)" "(count:" "$V" --check --hibp "$WORK/known.txt"
row "vornak --check (the estimator alone)" "bits" "$V" --check
row "keepassxc-cli analyze --hibp (the big list)" "has been leaked" \
    keepassxc-cli analyze -q --no-password --key-file "$WORK/key" --hibp "$WORK/pwned.txt" "$WORK/db.kdbx"
