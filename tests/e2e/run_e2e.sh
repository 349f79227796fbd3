#!/usr/bin/env bash
# run_e2e.sh STATE DRIVER.exe CASE KOBU-FOLDER: one end-to-end case under the fixture's Wine.
set -u
state=$1 driver=$2 case=$3 program=$4
if ! [ -f "$state/env.sh" ]; then
    echo "FAIL $case: the Wine fixture has not been set up ($state/env.sh is missing)"
    exit 1
fi
. "$state/env.sh"
# Output into files: a pipe may be held open by Wine's own processes.
out="$state/$case.out" err="$state/$case.err"
wine "$driver" "$case" "Z:${program//\//\\}" </dev/null >"$out" 2>"$err"
rc=$?
cat "$out"
if [ $rc -ne 0 ] && [ -s "$err" ]; then
    echo "--- stderr:"
    tail -n 40 "$err"
fi
exit $rc
