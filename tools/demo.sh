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
#   tools/demo.sh --analysis       always headless: a TTFF campaign on the simulated port, then an
# hour of a standing receiver with a known scatter replayed into the Analysis window; writes
# one picture per view (docs/analysis-*.png, 256 colours) and the window's report of it
# (docs/sample-report.html and .csv, and a picture of its top where wkhtmltoimage is installed).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${STELLWEN_BUILD:-$root/build/windows}")
analysis=0
if [ "${1:-}" = --analysis ]; then
    analysis=1
    shift
    unset DISPLAY
fi
seconds=${1:-20}

"$root/tools/setup.sh"
if [ ! -f "$build/bin/stellwen.exe" ] || [ ! -f "$build/bin/stwdrive.exe" ] ||
    [ ! -f "$build/bin/stwreceiver.exe" ]; then
    echo "demo: building Stellwen in $build"
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target stellwen stwdrive stwreceiver -j"$(nproc)" >/dev/null
fi
mkdir -p "$build/native-tools"
if [ ! -x "$build/native-tools/gpssim" ] ||
    [ -n "$(find "$root/tools/gpssim" -maxdepth 1 -newer "$build/native-tools/gpssim")" ]; then
    bash "$root/tools/build-gpssim.sh" "$root" "$build/native-tools/gpssim"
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

# The window's rectangle on the screen, cropped from the root window in 256 colours.
picture_of() {
    read -r left top width height <<<"$(result 1)"
    import -display "$DISPLAY" -window root -crop "${width}x${height}+${left}+${top}" +repage \
        -colors 256 "PNG8:$1"
    echo "demo: $1"
}

analysis_pictures() {
    local replay="$WORK/standing.nmea"
    # An hour, an epoch every 10 s: long sky tracks, and a report of a few hundred kilobytes.
    "$GPSSIM" --modern --scatter --fix-delay 0 --rate 0.1 --epochs 360 --output "$replay"
    # Three cold starts on the port: the campaign's results reach the Analysis window. (A replay
    # brings no version reply, so the report says none was received.)
    drive select-port "$PORT_NAME" press 1004 wait-console 'RMC,' 20000 >/dev/null
    receiver open 10000 type 1104 3 select 1105 2 type 1106 60 press 1107 \
        wait-text 1124 "Test finished" 120000 close >/dev/null
    rm -f "$E2E_BIN"/ttff_*.csv
    drive press 1004 >/dev/null
    # The replay is a session of its own: the window shows its 359 ended epochs.
    receiver analysis open 10000 place 0 0 1000 700 >/dev/null
    drive select-port "Log File:" post-press 1004 dialog-open "Z:${replay//\//\\}" 10000 >/dev/null
    receiver analysis wait-text 1206 "Epochs: 359" 300000 >/dev/null
    mkdir -p "$root/docs"
    local index=0
    for view in signals sky position ttff satellites; do
        receiver analysis tab 1205 "$index" place 0 0 1000 700 >/dev/null
        sleep 1
        receiver analysis window-rect >/dev/null
        picture_of "$root/docs/analysis-$view.png"
        index=$((index + 1))
    done
    rm -f "$E2E_BIN"/report_*.html "$E2E_BIN"/report_*.csv
    receiver analysis press 1201 wait-text 1204 "Report: " 10000 >/dev/null
    for kind in html csv; do
        mv "$(ls "$E2E_BIN"/report_*."$kind" | head -n 1)" "$root/docs/sample-report.$kind"
        echo "demo: $root/docs/sample-report.$kind"
    done
    # The top of the page as a browser shows it, where Debian's wkhtmltopdf is installed.
    if command -v wkhtmltoimage >/dev/null; then
        QT_QPA_PLATFORM=offscreen wkhtmltoimage --quiet --disable-javascript --width 900 \
            "$root/docs/sample-report.html" "$WORK/report.png" 2>/dev/null
        convert "$WORK/report.png" -crop 900x1500+0+0 +repage -colors 256 \
            "PNG8:$root/docs/sample-report.png"
        echo "demo: $root/docs/sample-report.png"
    fi
}

app_start >/dev/null
if [ "$analysis" = 1 ]; then
    analysis_pictures
    exit 0
fi
drive select-port "$PORT_NAME" press 1004 wait-title "Stellwen for MTK " 30000 press 1014 \
    wait-text 1006 2026 5000 >/dev/null
sleep "$seconds"
drive window-rect >/dev/null
mkdir -p "$root/docs"
picture_of "$picture"
