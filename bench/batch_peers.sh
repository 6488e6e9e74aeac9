#!/usr/bin/env bash
# Whole-process figures of a batch run: time (hyperfine) and peak memory (/usr/bin/time -v) of
# "vornak --file" with 1000 x 1000 and with 5 x 10 characters (the start-up floor), against
# "pwgen -s -1 1000 1000" as the peer. Run after a build; needs hyperfine, pwgen and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."
program_dir=${1:-build/bin}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two private program folders, so the runs never touch a user's Settings.ini.
for size in 1000x1000 5x10; do
    count=${size%x*} length=${size#*x}
    mkdir -p "$work/$size"
    cp -r "$program_dir/." "$work/$size/"
    rm -f "$work/$size/Settings.ini" "$work/$size/Storage.ini"
    printf '[General]\r\nNumberOfPasswords=%s\r\nPasswordLength=%s\r\n' "$count" "$length" > "$work/$size/Settings.ini"
done

# No display: the program picks the offscreen platform itself, as over SSH or from cron.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

hyperfine --warmup 3 --runs "${RUNS:-30}" -N \
    --command-name "vornak --file, 5 x 10" "$work/5x10/vornak --file $work/out5.txt" \
    --command-name "vornak --file, 1000 x 1000" "$work/1000x1000/vornak --file $work/out1000.txt" \
    --command-name "pwgen -s -1 1000 1000" "sh -c 'pwgen -s -1 1000 1000 > $work/pwgen.txt'"

peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/^\s*Maximum resident set size (kbytes): //p'; }
echo
echo "Peak memory (kB): 5 x 10: $(peak "$work/5x10/vornak" --file "$work/out5.txt")," \
     "1000 x 1000: $(peak "$work/1000x1000/vornak" --file "$work/out1000.txt")," \
     "pwgen: $(peak pwgen -s -1 1000 1000)"
wc -c "$work/out1000.txt" "$work/pwgen.txt"
