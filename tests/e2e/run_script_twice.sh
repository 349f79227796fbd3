#!/usr/bin/env bash
# scripts/run.sh without a display, twice in one folder: the first run ends as a user closing
# the window would, so the second finds its settings and asks no first-run question; each
# screenshot shows the main window alone.
# Usage: run_script_twice.sh FOLDER EXE_DIR
set -euo pipefail
folder=$1
exe_dir=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
rm -rf "$folder"
mkdir -p "$folder"
run() {
    env -u DISPLAY KOBU_RUN_DIR="$folder" KOBU_RUN_EXE_DIR="$exe_dir" \
        bash "$root/scripts/run.sh" >"$folder/run$1.log" 2>&1 || {
        cat "$folder/run$1.log"
        echo "run $1 failed" >&2
        exit 1
    }
}
fail() { echo "$*" >&2; exit 1; }
run 1
grep -q "kobu-first-run.png" "$folder/run1.log" || fail "the first run asked no first-run question"
[ -s "$folder/run/Kobu/dKobu.dat" ] || fail "the first run saved no dKobu.dat"
run 2
if grep -q "kobu-first-run.png" "$folder/run2.log"; then
    fail "the second run asked the first-run question again"
fi
size=$(identify -format '%w %h' "$folder/kobu-screenshot.png")
read -r width height <<<"$size"
[ "$width" -lt 1024 ] && [ "$height" -lt 768 ] ||
    fail "the screenshot is ${width}x${height}: the whole screen, not the window"
echo "two runs; the screenshot is ${width}x${height}"
# The prefix is large; a failed run keeps everything to look at.
rm -rf "$folder"
