#!/usr/bin/env bash
# wine_fixture.sh setup|cleanup STATE PREFIX [WARM-UP.exe ARGS...]
# The CTest fixture of the end-to-end cases: a display, the Wine prefix inside the build tree
# and a running wineserver; cleanup ends them. The cases read STATE/env.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/wine-env.sh"
action=$1 state=$2 prefix=$3
shift 3
kobu_wine_env "$prefix"
case $action in
setup)
    mkdir -p "$state"
    rm -f "$state/env.sh"
    kobu_start_display "$state"
    kobu_prepare_prefix "$state" "$@"
    kobu_write_env "$state"
    echo "Wine prefix $WINEPREFIX ready on DISPLAY=$DISPLAY"
    ;;
cleanup)
    kobu_stop_wine
    kobu_stop_display "$state"
    rm -f "$state/env.sh"
    echo "Wine stopped"
    ;;
*)
    echo "usage: $0 setup|cleanup STATE PREFIX" >&2
    exit 2
    ;;
esac
