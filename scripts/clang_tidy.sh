#!/usr/bin/env bash
# clang-tidy over src/ with the checked-in .clang-tidy: the platform-neutral files as the native
# tree compiles them, the _win32 files for MinGW-w64 i686 with its own C++ library. Win32's
# message parameters carry pointers as integers, so the int-to-pointer check is off for those.
# Usage: scripts/clang_tidy.sh [source folder]; fails on any finding.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"
gcc_dir="$(dirname "$(i686-w64-mingw32-g++-win32 -print-libgcc-file-name)")"
win32_args=(--target=i686-w64-mingw32 -std=c++20 -Isrc -DWIN32_LEAN_AND_MEAN -DNOMINMAX
    -D_WIN32_WINNT=0x0501 -D_WIN32_IE=0x0600 -nostdinc++
    -isystem "$gcc_dir/include/c++" -isystem "$gcc_dir/include/c++/i686-w64-mingw32"
    -isystem "$gcc_dir/include/c++/backward")
export tidy
export win32_args_text="${win32_args[*]}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
find src -name '*.cpp' ! -name '*_win32.cpp' | sort |
    xargs -P4 -I{} "$tidy" --quiet {} -- -std=c++20 -Isrc >>"$log" 2>&1 || status=1
find src -name '*_win32.cpp' | sort |
    xargs -P4 -I{} sh -c '"$tidy" --quiet --checks=-performance-no-int-to-ptr "$1" -- $win32_args_text' _ {} \
        >>"$log" 2>&1 || status=1
if [ "$status" -ne 0 ] || grep -qE '(warning|error):' "$log"; then
    grep -E -A3 '(warning|error):' "$log" || cat "$log"
    exit 1
fi
echo "clang-tidy: no findings in src/"
