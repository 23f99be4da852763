#!/usr/bin/env bash
# The program under Wayland: Qt's Wayland platform on weston's headless compositor, private to the
# test. It starts, calls, quits with status 0, and keeps the stored window position, which a
# Wayland compositor neither lets a program set nor reports.
#   wayland.sh SESSION_PROGRAM
set -u
program=$1
source "$(dirname "$0")/private-session.sh"
missing=$(session_missing_tools weston)
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 || missing="$missing qt6-wayland"
if [ -n "${missing// /}" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi

session_begin
weston --backend=headless-backend.so --socket=marvelo-test --idle-time=0 --width=1280 --height=1024 \
    --no-config >"$SESSION/weston.log" 2>&1 &
SESSION_PIDS+=($!)
if ! wait_for_path "$XDG_RUNTIME_DIR/marvelo-test" 15; then
    echo "FAIL: weston did not start"
    cat "$SESSION/weston.log"
    exit 1
fi
export WAYLAND_DISPLAY=marvelo-test QT_QPA_PLATFORM=wayland
unset DISPLAY

timeout 60 "$program" >"$SESSION/session.txt" 2>"$SESSION/session.log"
status=$?
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -qx 'platform wayland' "$SESSION/session.txt" || fail "the program did not run on Wayland"
grep -qx 'exposed 1' "$SESSION/session.txt" || fail "the Game Window was never shown"
grep -qx 'calls made 1' "$SESSION/session.txt" || fail "Call did not call"
grep -qx '#Window1Position 120,200' "$SESSION/session.txt" || fail "the stored position was not kept"
grep -qx '#CurrentGameSet Default Child' "$SESSION/session.txt" || fail "the set in play was not written"
if [ $failed -ne 0 ]; then
    cat "$SESSION/session.txt" "$SESSION/session.log"
    exit 1
fi
echo "Wayland session passed"
