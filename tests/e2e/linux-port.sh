#!/bin/bash
# A receiver on /dev/ttyUSB0 and a fresh Wine prefix with no registry edit: Wine maps the device
# to a COM port by itself, the port list shows it from the serial-port map with its device, and
# Start reads from it. The device is gpssim's pty as /dev/ttyUSB0 inside a private mount
# namespace with a /dev of its own, so the machine's serial devices stay out of the prefix
# and nothing changes for the rest of the machine.
set -eu
if [ -z "${STELLWEN_PRIVATE_DEV:-}" ]; then
    if ! unshare --mount --propagation private true 2>/dev/null; then
        echo "skipped: no private mount namespace here (needs root or CAP_SYS_ADMIN)"
        exit 77
    fi
    exec unshare --mount --propagation private env STELLWEN_PRIVATE_DEV=1 "$0" "$@"
fi
. "$(dirname "$0")/e2e-lib.sh"
e2e_init linux-port

# The /dev that Wine and the simulator need, and no serial device but the one to come: made on
# a tmpfs from the machine's nodes, then moved over /dev.
dev="$WORK/dev"
mkdir -p "$dev"
mount -t tmpfs -o mode=755 private-dev "$dev"
for node in null zero full random urandom tty; do
    touch "$dev/$node"
    mount --bind "/dev/$node" "$dev/$node"
done
mkdir "$dev/pts" "$dev/shm"
mount --rbind /dev/pts "$dev/pts"
mount --rbind /dev/shm "$dev/shm"
# The pty master through the devpts instance itself: a bound ptmx node would look for its pts
# beside the machine's /dev.
ln -s pts/ptmx "$dev/ptmx"
ln -s /proc/self/fd "$dev/fd"
mount --move "$dev" /dev

# The pty's own node as /dev/ttyUSB0, a device like a USB serial bridge's rather than a link (a
# node of the same numbers outside devpts would not open).
SIM_LINK="$WORK/receiver-pty"
sim_start --fix-delay 0
touch /dev/ttyUSB0
mount --bind "$(readlink "$SIM_LINK")" /dev/ttyUSB0

# The prefix lives outside the build tree and goes when the test ends: its dosdevices/z: links
# to /, and anything that walks the tree following links would crawl the whole file system.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/stellwen-linux-port.XXXXXX")
export WINEPREFIX
stop_prefix() {
    e2e_cleanup
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
}
trap stop_prefix EXIT
WINEDLLOVERRIDES="mscoree=;mshtml=" wineboot -i >"$WORK/wineboot.log" 2>&1 </dev/null
# As in the harness's prefix: no window manager on the test display to wait for.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$WORK/wineboot.log" 2>&1
wineserver -w

app_start >/dev/null
drive ports
entry=$(tr -d '\r' <"$DRIVE_OUT" | grep -x 'Serial port /dev/ttyUSB0 (COM[0-9]*)' || true)
check '[ -n "$entry" ] && [ "$(tail -n 1 "$DRIVE_OUT" | tr -d "\r")" = "Log File:" ]' \
    "the port list shows the receiver as \"$entry\" before \"Log File:\""

drive select-port "$entry" select-baud 3 press 1004 wait-console 'GGA,' 15000 >/dev/null
drive text 1004
check '[ "$(result 1)" = "Close GPS" ]' "Start opens it and the receiver's sentences arrive"
