#!/bin/bash
# Builds and runs every test: the portable core natively (plain, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzzer), then the Windows program and its Win32 tests under
# Wine. Stops at the first preset that fails.
set -uo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh || { echo "check: setup failed"; exit 1; }

jobs=$(nproc)
passed=0
failed=0
summary=()

run_preset() {
    local preset=$1
    local log="build/$preset.log"
    local start=$SECONDS
    mkdir -p build
    echo "==== $preset: configure and build (log in $log)"
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; } >"$log" 2>&1; then
        tail -n 60 "$log"
        summary+=("$preset: build FAILED")
        failed=$((failed + 1)) # a build that fails counts as one failed test
        return 1
    fi
    echo "==== $preset: test"
    # The Win32 tests share one X server and one Wine prefix, and some drive the keyboard.
    local parallel=$jobs
    [ "$preset" = windows ] && parallel=1
    local output="build/$preset-ctest.log"
    ctest --preset "$preset" -j "$parallel" 2>&1 | tee "$output"
    local status=${PIPESTATUS[0]}
    local counts
    counts=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$output" | tail -n 1)
    if [ -n "$counts" ]; then
        local bad total
        bad=$(echo "$counts" | awk '{print $1}')
        total=$(echo "$counts" | awk '{print $NF}')
        passed=$((passed + total - bad))
        failed=$((failed + bad))
    fi
    if [ "$status" -ne 0 ] || [ -z "$counts" ]; then
        summary+=("$preset: tests FAILED ($((SECONDS - start)) s)")
        return 1
    fi
    summary+=("$preset: ok, $(echo "$counts" | awk '{print $NF}') tests passed ($((SECONDS - start)) s)")
}

result=0
for preset in native native-asan fuzz windows; do
    if ! run_preset "$preset"; then
        result=1
        break
    fi
done

echo
echo "==== summary"
printf '  %s\n' "${summary[@]}"
echo "check: $passed passed, $failed failed"
exit $result
