#!/usr/bin/env bash
# Builds Kobu.exe and starts it under Wine, in a prefix of its own under build/.
# With a DISPLAY it runs there until you close it. Without one it runs on an Xvfb of its own,
# saves a screenshot of the main window to build/kobu-screenshot.png (and, on a first start, one
# of the question it asks to build/kobu-first-run.png), and closes it as a user would, so that
# its settings are saved and the next run starts where this one ended.
# Arguments are passed to Kobu.exe (for instance: ./scripts/run.sh /m=5 g).
# For the test of this script: KOBU_RUN_DIR puts the run's folder, prefix and screenshots
# elsewhere, KOBU_RUN_EXE_DIR takes Kobu.exe from a folder already built instead of building it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/wine-env.sh

exe_dir=${KOBU_RUN_EXE_DIR:-}
if [ -z "$exe_dir" ]; then
    scripts/install-deps.sh
    mkdir -p build
    cmake --preset cross >build/run-configure.log 2>&1 || { cat build/run-configure.log; exit 1; }
    cmake --build --preset cross --target Kobu -j "$(nproc)"
    exe_dir=$root/build/cross
fi

out=${KOBU_RUN_DIR:-$root/build}
state=$out/run
app=$state/Kobu  # Kobu keeps its dKobu.dat beside itself, so it runs from a folder of its own
mkdir -p "$app"
for f in Kobu.exe dWords.txt ReadMe.htm; do
    [ -f "$exe_dir/$f" ] && cp "$exe_dir/$f" "$app/"
done

kobu_wine_env "$out/run-wineprefix"
headless=0
[ -n "${DISPLAY:-}" ] || headless=1
trap 'kobu_stop_wine; kobu_stop_display "$state"' EXIT
kobu_start_display "$state"
kobu_prepare_prefix "$state"

cd "$app"
if [ $headless -eq 0 ]; then
    wine ./Kobu.exe "$@" </dev/null >"$state/kobu.log" 2>&1
    exit 0
fi

wine ./Kobu.exe "$@" </dev/null >"$state/kobu.log" 2>&1 &
kobu=$!
# xdotool fails when it finds nothing: an answer, not an error.
visible() { { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; } | head -n 1; }
shown() { [ -n "$(visible "$1")" ]; }
another_than() { local w; w=$(visible "$1"); [ -n "$w" ] && [ "$w" != "$2" ]; }
wait_shown() {
    kobu_poll 30 shown "$1" || {
        echo "run.sh: no window titled like $1 appeared; see $state/kobu.log" >&2
        exit 1
    }
}
# The window's own rectangle: without a window manager its X window is the whole frame.
shot() {
    sleep 2 # let it paint
    import -window "$2" "$out/$1"
    echo "run.sh: screenshot saved to $out/$1"
}
# A first start asks its question before the main window opens: keep a picture of it, decline
# it (Esc), confirm the hint that follows (Enter), and picture the main window too.
box_title='^Kobu 1[.]5$'
wait_shown '^Kobu'
box=$(visible "$box_title")
if [ -n "$box" ]; then
    shot kobu-first-run.png "$box"
    xdotool windowfocus --sync "$box" key Escape
    # The hint comes a moment after the question has gone.
    if kobu_poll 10 another_than "$box_title" "$box"; then
        xdotool windowfocus --sync "$(visible "$box_title")" key Return
    fi
fi
wait_shown '^Kobu$'
shot kobu-screenshot.png "$(visible '^Kobu$')"
# taskkill without /f posts WM_CLOSE to Kobu's windows, as the close box does: Kobu saves its
# settings and ends by itself.
wine taskkill /im Kobu.exe </dev/null >>"$state/kobu.log" 2>&1 || true
if ! kobu_poll 30 bash -c "! kill -0 $kobu 2>/dev/null"; then
    echo "run.sh: Kobu did not end after WM_CLOSE; see $state/kobu.log" >&2
    exit 1
fi
