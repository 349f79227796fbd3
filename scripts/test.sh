#!/usr/bin/env bash
# Installs what is missing, builds the three trees and runs every test: the unit tests natively,
# the fuzz targets of the loaders for a bounded number of runs, the end-to-end tests of Kobu.exe
# under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

scripts/install-deps.sh
cmake --preset native
cmake --build --preset native -j "$jobs"
cmake --preset cross
cmake --build --preset cross -j "$jobs"
cmake --build --preset cross --target package
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"

status=0
ctest --preset native -j "$jobs" || status=1
ctest --preset fuzz -j "$jobs" || status=1
# Each case finds its own Kobu by process id, so the cases run side by side.
ctest --preset cross -j "$((jobs < 8 ? jobs : 8))" -LE sweep || status=1
exit $status
