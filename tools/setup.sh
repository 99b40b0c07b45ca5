#!/bin/bash
# Installs what building and testing need and is not there yet: the MinGW-w64 cross toolchain,
# Wine, a headless X server and the native compilers and test libraries. Quiet and idempotent.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

packages=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 fonts-wine fonts-liberation
    xvfb xauth x11-utils imagemagick socat gpsd-clients gpsbabel libxml2-utils python3
    cmake g++ clang libclang-rt-14-dev
    googletest libgtest-dev libbenchmark-dev
)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
# Releases after Debian 12 name the sanitizer and fuzzer runtime without a version.
for i in "${!missing[@]}"; do
    if [ "${missing[$i]}" = libclang-rt-14-dev ] && ! apt-cache show libclang-rt-14-dev >/dev/null 2>&1; then
        missing[$i]=libclang-rt-dev
    fi
done
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
