#!/usr/bin/env bash
# run_e2e_x_watch.sh X_WATCH STATE DRIVER.exe CASE KOBU-FOLDER: run_e2e.sh for one case, with
# x_state_watch listening on the fixture's display meanwhile; the case finds its log through
# KOBU_E2E_X_LOG (a Windows path).
set -u
watch=$1 state=$2
shift 2
if ! [ -f "$state/env.sh" ]; then
    echo "FAIL: the Wine fixture has not been set up ($state/env.sh is missing)"
    exit 1
fi
. "$state/env.sh"
log="$state/$2.x-events"
rm -f "$log"
"$watch" "$log" </dev/null >/dev/null 2>"$log.err" &
watcher=$!
for _ in $(seq 100); do
    grep -q '^ready$' "$log" 2>/dev/null && break
    sleep 0.05
done
export KOBU_E2E_X_LOG="Z:${log//\//\\}"
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/run_e2e.sh" "$state" "$@"
rc=$?
kill "$watcher" 2>/dev/null
wait "$watcher" 2>/dev/null
exit $rc
