#!/usr/bin/env bash
# wine_fixture.sh setup|cleanup STATE PREFIX [WARM-UP.exe ARGS...]
# KOBU_E2E_DPI in the environment (96 unless set) is the desktop's DPI in a newly made prefix.
# The CTest fixture of the end-to-end cases: a display, the Wine prefix inside the build tree
# and a running wineserver; cleanup ends them. The cases read STATE/env.sh.
set -Eeuo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/wine-env.sh"
action=$1 state=$2 prefix=$3
shift 3
kobu_wine_env "$prefix" "${KOBU_E2E_DPI:-96}"
trap 'echo "wine_fixture.sh: $action failed at ${BASH_SOURCE[0]}:$LINENO: $BASH_COMMAND" >&2' ERR

# Ends this prefix's wineserver and waits until it has gone: a new one cannot start for the
# prefix while the old one is still shutting down (as right after the last run's cleanup).
stop_wine_and_wait() {
    kobu_stop_wine
    wineserver -w </dev/null >/dev/null 2>&1 || true
}

case $action in
setup)
    mkdir -p "$state"
    rm -f "$state/env.sh"
    # What an earlier setup of this state left running (ctest --repeat repeats the setup alone).
    stop_wine_and_wait
    kobu_stop_display "$state"
    kobu_start_display "$state"
    kobu_prepare_prefix "$state" "$@"
    kobu_write_env "$state"
    echo "Wine prefix $WINEPREFIX ready on DISPLAY=$DISPLAY"
    ;;
cleanup)
    stop_wine_and_wait
    kobu_stop_display "$state"
    rm -f "$state/env.sh"
    echo "Wine stopped"
    ;;
*)
    echo "usage: $0 setup|cleanup STATE PREFIX" >&2
    exit 2
    ;;
esac
