#!/usr/bin/env bash
# Runs a test program on a private Xvfb, large enough for the Game Window at twice its size unless
# MARVELO_MATRIX_SCREEN gives the screen's size (a laptop's 1366x768), with the xcb platform and
# the scale and font of the set-up kept from the caller.
#   matrix.sh PROGRAM [ARGUMENTS]
set -u
source "$(dirname "$0")/private-session.sh"
missing=$(session_missing_tools Xvfb)
if [ -n "$missing" ]; then
    echo "missing: $missing (scripts/dev.sh test installs it)"
    exit 77
fi
scale=${QT_SCALE_FACTOR:-}
session_begin
session_start_x "${MARVELO_MATRIX_SCREEN:-2048x1536}x24" || exit 1
[ -n "$scale" ] && export QT_SCALE_FACTOR=$scale
export QT_QPA_PLATFORM=xcb
"$@"
