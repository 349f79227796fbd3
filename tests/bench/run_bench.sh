#!/usr/bin/env bash
# run_bench.sh BUILD_DIR KOBU_DIR [--quick]: kobu_bench.exe from BUILD_DIR against the Kobu.exe
# in KOBU_DIR, in a Wine prefix and on a display of its own (BUILD_DIR/bench-prefix), so that
# end-to-end cases never run beside it. Prints the figures; fails only when it cannot measure.
set -Eeuo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) kobu=$(cd "$2" && pwd)
shift 2
state=$build/bench prefix=$build/bench-prefix fixture=$here/../e2e/wine_fixture.sh
winpath() { printf 'Z:%s' "${1//\//\\}"; }
bash "$fixture" setup "$state" "$prefix" "$build/kobu_e2e.exe" --warm-up >/dev/null
trap 'bash "$fixture" cleanup "$state" "$prefix" >/dev/null' EXIT
. "$state/env.sh"
rc=0
# How busy the machine was: the figures mean little beside other heavy work.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
wine "$build/kobu_bench.exe" "$@" "$(winpath "$kobu")" "$(winpath "$build")" </dev/null \
    >"$state/bench.out" 2>"$state/bench.err" || rc=$?
cat "$state/bench.out"
echo "load average before: $load_before; after: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) CPUs)"
exit $rc
