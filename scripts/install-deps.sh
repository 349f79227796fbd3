#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test Kobu: the host compiler and
# GoogleTest for the unit tests, clang with libFuzzer for the fuzz targets, MinGW-w64 for
# Kobu.exe, 32-bit Wine, Xvfb and fonts for the end-to-end tests, and the X tools that
# scripts/run.sh uses for its screenshot.
# Works as root or through sudo; does nothing when everything is there.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

has_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v make >/dev/null || need+=(make)
command -v g++ >/dev/null || need+=(g++)
command -v git >/dev/null || need+=(git)
command -v i686-w64-mingw32-g++-win32 >/dev/null || need+=(g++-mingw-w64-i686 binutils-mingw-w64-i686)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xwd >/dev/null || need+=(x11-apps)
command -v xdotool >/dev/null || need+=(xdotool)
# `import` rather than `convert`: only ImageMagick has it.
command -v import >/dev/null || need+=(imagemagick)
has_pkg libgtest-dev || need+=(googletest libgtest-dev)
has_pkg libbenchmark-dev || need+=(libbenchmark-dev)
# The fuzz tree: clang 14, whose libFuzzer and sanitizer runtimes come in libclang-rt-14-dev.
command -v clang++-14 >/dev/null || need+=(clang-14)
has_pkg libclang-rt-14-dev || need+=(libclang-rt-14-dev)
# The native tree's static check.
command -v clang-tidy-14 >/dev/null || need+=(clang-tidy-14)
has_pkg wine32:i386 || need+=(wine wine32:i386)
has_pkg fonts-liberation || need+=(fonts-liberation)
has_pkg fonts-wine || need+=(fonts-wine)
# The end-to-end cases' X client that sees a window ask for attention.
has_pkg libx11-dev || need+=(libx11-dev)
command -v python3 >/dev/null || need+=(python3)

if [ ${#need[@]} -eq 0 ]; then exit 0; fi
echo "install-deps: installing ${need[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
# Through env, as sudo would drop the variable.
apt=($SUDO env DEBIAN_FRONTEND=noninteractive apt-get)
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq --no-install-recommends "${need[@]}"
