#!/bin/bash
# Fixture of the end-to-end tests: builds the receiver simulator and the batch decoder with the
# host compiler (the Windows build cannot). Each test registers its port in the harness's prefix for as long as it
# runs (e2e_init).
#   e2e-setup.sh SOURCE_DIR NATIVE_DIR
set -eu
source_dir=$1
native_dir=$2
mkdir -p "$native_dir"
c++ -std=c++17 -O2 -o "$native_dir/gpssim" "$source_dir"/tools/gpssim/*.cpp
echo "gpssim built in $native_dir"
cmake -S "$source_dir" -B "$native_dir/replay-build" -DCMAKE_BUILD_TYPE=Release -DSTELLWEN_BENCH=OFF \
    >"$native_dir/replay-build.log"
cmake --build "$native_dir/replay-build" --target stellwen-replay -j2 >>"$native_dir/replay-build.log"
cp "$native_dir/replay-build/tools/stellwen-replay/stellwen-replay" "$native_dir/"
echo "stellwen-replay built in $native_dir"
