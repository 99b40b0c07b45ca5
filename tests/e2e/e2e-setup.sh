#!/bin/bash
# Fixture of the end-to-end tests: builds the receiver simulator with the host compiler (the
# Windows build cannot). Each test registers its port in the harness's prefix for as long as it
# runs (e2e_init).
#   e2e-setup.sh SOURCE_DIR NATIVE_DIR
set -eu
source_dir=$1
native_dir=$2
mkdir -p "$native_dir"
# The binary packets and the orbit file's rules are the program's own.
c++ -std=c++17 -O2 -I"$source_dir" -o "$native_dir/gpssim" "$source_dir"/tools/gpssim/*.cpp \
    "$source_dir"/control/rules/BinaryPacket.cpp "$source_dir"/control/rules/EpoFile.cpp \
    "$source_dir"/control/rules/UtcText.cpp
echo "gpssim built in $native_dir"
