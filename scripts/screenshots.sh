#!/usr/bin/env bash
# Pictures of Kobu's windows at 96 and at 144 DPI, or at the DPIs given as arguments: the main
# window (also with one, two and four views at Small and Medium), the options sheet's three pages,
# the chess clock options, the About box and the alarm window, saved as PNG files under
# build/screenshots/. Each DPI runs in a Wine prefix of its own under build/, on an Xvfb of its
# own when there is no DISPLAY.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/wine-env.sh

scripts/install-deps.sh
mkdir -p build
cmake --preset cross >build/screenshots-configure.log 2>&1 || {
    cat build/screenshots-configure.log
    exit 1
}
cmake --build --preset cross --target Kobu kobu_e2e -j "$(nproc)"

out=$root/build/screenshots
mkdir -p "$out"
dpis=("$@")
[ ${#dpis[@]} -gt 0 ] || dpis=(96 144)
for dpi in "${dpis[@]}"; do
    state=$root/build/screenshots-state-$dpi
    (
        unset DISPLAY
        kobu_wine_env "$root/build/screenshots-wineprefix-$dpi" "$dpi"
        trap 'kobu_stop_wine; kobu_stop_display "$state"' EXIT
        kobu_start_display "$state"
        kobu_prepare_prefix "$state" build/cross/kobu_e2e.exe --warm-up
        wine build/cross/kobu_e2e.exe --screenshots "Z:${out//\//\\}\\" \
            "Z:${root//\//\\}\\build\\cross" </dev/null >"$state/screenshots.log" 2>&1 || {
            cat "$state/screenshots.log"
            exit 1
        }
        cat "$state/screenshots.log"
    )
done
for bmp in "$out"/*.bmp; do
    convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
done
ls -l "$out"
