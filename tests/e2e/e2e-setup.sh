#!/bin/bash
# Fixture of the end-to-end tests: builds the receiver simulator with the host compiler (the
# Windows build cannot) and registers its port under a friendly name in the harness's prefix.
#   e2e-setup.sh SOURCE_DIR NATIVE_DIR
set -eu
source_dir=$1
native_dir=$2
mkdir -p "$native_dir"
c++ -std=c++17 -O2 -o "$native_dir/gpssim" "$source_dir"/tools/gpssim/*.cpp

. "$(dirname "$0")/e2e-lib.sh"
e2e_world
register_port
echo "gpssim built in $native_dir; $PORT_NAME registered in $WINEPREFIX"
