#!/usr/bin/env bash
# run_e2e.sh STATE DRIVER.exe CASE KOBU-FOLDER: one end-to-end case under the fixture's Wine.
# run_e2e.sh STATE DRIVER.exe --check-list NAMES...: the driver's cases against the build's list.
set -u
state=$1 driver=$2 case=$3
shift 3
if ! [ -f "$state/env.sh" ]; then
    echo "FAIL $case: the Wine fixture has not been set up ($state/env.sh is missing)"
    exit 1
fi
. "$state/env.sh"
if [ "$case" = --check-list ]; then
    args=("$@")
    name=case-list
else
    program=$1
    args=("Z:${program//\//\\}")
    name=$case
fi
# Output into files: a pipe may be held open by Wine's own processes.
out="$state/$name.out" err="$state/$name.err"
wine "$driver" "$case" "${args[@]}" </dev/null >"$out" 2>"$err"
rc=$?
cat "$out"
# A driver that never ran (Wine failing to start it) can end with 0 and print nothing.
if [ $rc -eq 0 ] && ! grep -q "^PASS " "$out"; then
    echo "FAIL $case: the driver ended without a result"
    rc=1
fi
if [ $rc -ne 0 ] && [ -s "$err" ]; then
    echo "--- stderr:"
    tail -n 40 "$err"
fi
exit $rc
