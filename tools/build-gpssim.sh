#!/bin/bash
# Builds the receiver simulator with the host compiler, from its own sources and the program's
# rules it shares (binary packets, the orbit file's time rules, the checksum header).
#   build-gpssim.sh SOURCE_DIR OUTPUT
set -eu
root=$1
c++ -std=c++17 -O2 -I"$root" -o "$2" "$root"/tools/gpssim/*.cpp \
    "$root"/control/rules/BinaryPacket.cpp "$root"/control/rules/EpoFile.cpp \
    "$root"/control/rules/UtcText.cpp
