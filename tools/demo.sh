#!/bin/bash
# The demo: Stellwen watching a simulated receiver on a virtual COM port.
#   tools/demo.sh [SECONDS]        (STELLWEN_BUILD picks another build folder)
# Installs what is missing (tools/setup.sh), builds stellwen.exe and stwdrive.exe (build/windows)
# and the receiver simulator gpssim (build/windows/native-tools) when they are not there, keeps a
# private Wine prefix in build/demo-wine, and starts gpssim on a pty that the prefix lists as
# "USB-SERIAL CH340 (COM7)". With a display ($DISPLAY) Stellwen opens there: pick the port and
# press Start GPS; the demo ends when you close the window. Without a display it runs under Xvfb
# for SECONDS (default 20): presses Start GPS, waits for the fix and the version reply, and writes
# docs/screenshot.png. STELLWEN_DPI (96 by default) sets the prefix's display scale and grows
# the headless screen with it; the picture is then docs/screenshot-DPIdpi.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${STELLWEN_BUILD:-$root/build/windows}")
seconds=${1:-20}

"$root/tools/setup.sh"
if [ ! -f "$build/bin/stellwen.exe" ] || [ ! -f "$build/bin/stwdrive.exe" ]; then
    echo "demo: building Stellwen in $build"
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target stellwen stwdrive -j"$(nproc)" >/dev/null
fi
mkdir -p "$build/native-tools"
if [ ! -x "$build/native-tools/gpssim" ] ||
    [ -n "$(find "$root/tools/gpssim" -maxdepth 1 -newer "$build/native-tools/gpssim")" ]; then
    c++ -std=c++17 -O2 -o "$build/native-tools/gpssim" "$root"/tools/gpssim/*.cpp
fi

export E2E_BIN="$build/bin" E2E_WORK="$build/demo" GPSSIM="$build/native-tools/gpssim"
export WINEPREFIX="$build/demo-wine" WINEDEBUG=-all
. "$root/tests/e2e/e2e-lib.sh"
unset STELLWEN_WINE_HOME
xvfb_pid=
demo_cleanup() {
    e2e_cleanup
    wineserver -k >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    true
}

dpi=${STELLWEN_DPI:-96}
picture=$root/docs/screenshot.png
[ "$dpi" != 96 ] && picture=$root/docs/screenshot-${dpi}dpi.png
headless=0
if [ -z "${DISPLAY:-}" ]; then
    headless=1
    Xvfb -displayfd 3 -screen 0 "$((1024 * dpi / 96))x$((768 * dpi / 96))x24" -nolisten tcp 3>"$build/demo-display" \
        >/dev/null 2>&1 </dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$build/demo-display" ] && break
        sleep 0.1
    done
    DISPLAY=":$(tr -d '[:space:]' <"$build/demo-display")"
fi
export DISPLAY

e2e_init session
trap demo_cleanup EXIT
if [ ! -d "$WINEPREFIX" ]; then
    echo "demo: making the Wine prefix $WINEPREFIX"
    WINEDLLOVERRIDES="mscoree=;mshtml=" wineboot -i >"$WORK/wineboot.log" 2>&1 </dev/null
fi
"$root/tools/wine-marlett.sh" "$WINEPREFIX"
# Xvfb has no window manager: let Wine draw the window frames itself.
managed=Y
[ "$headless" = 1 ] && managed=N
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
register_port
# A current dual-band multi-GNSS module, and now and then a sentence with a spoilt checksum, as
# from a noisy line, to show it in red.
sim_start --modern --fix-delay 8 --bad-checksum-every 10
echo "demo: gpssim speaks on $(sed -n 's/^gpssim: on //p' "$WORK/sim.log"), listed as \"$PORT_NAME\""

if [ "$headless" = 0 ]; then
    echo "demo: Stellwen is on $DISPLAY; choose \"$PORT_NAME\" and press Start GPS"
    wine "$E2E_BIN/stellwen.exe" >"$WORK/app.log" 2>&1 || true
    exit 0
fi

app_start >/dev/null
drive select-port "$PORT_NAME" press 1004 wait-title "Stellwen for MTK " 30000 press 1014 \
    wait-text 1006 2026 5000 >/dev/null
sleep "$seconds"
drive window-rect >/dev/null
read -r left top width height <<<"$(result 1)"
mkdir -p "$root/docs"
import -display "$DISPLAY" -window root -crop "${width}x${height}+${left}+${top}" +repage \
    "$picture"
echo "demo: screenshot written to $picture"
