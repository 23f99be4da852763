#!/usr/bin/env bash
# Closing and reopening: the real program on a private desktop with sound on, a private
# PulseAudio and a real speech-dispatcher. The Game Window is closed while the speech engine is
# still being made (the first round, half a second after the window appeared) and then while a
# called name is spoken. Each time the process ends within half a second of the close, and a
# launch 100 ms after the close opens a Game Window of its own (it does not hand over to the
# program that is going away).
#   relaunch.sh PROGRAM [ROUNDS]
set -u
program=$1
rounds=${2:-3}
source "$(dirname "$0")/private-session.sh"

missing=$(session_missing_tools Xvfb xdotool pulseaudio speech-dispatcher)
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] || missing="$missing speech-dispatcher-espeak-ng"
if [ -n "${missing// /}" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi
# The figures are the program's own: the leak check that the sanitizer build adds at exit is
# left out of them (the other tests of the real program keep it), and so is the checking strstr
# that turns the speech library's reading of its voice list into minutes (see CMakeLists.txt).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:intercept_strstr=0"

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
now() { date +%s.%N; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", (b - a) * 1000 }'; }

session_begin
session_start_x && session_start_audio || exit 1
mkdir -p "$XDG_CONFIG_HOME/Marvelo"
printf '#Window1Position 50,50\n#CurrentGameSet Default Child\n#SoundIsOn True\n#PrintBatchSize 1\n' \
    >"$XDG_CONFIG_HOME/Marvelo/marvelo.txt"

# Waits up to 20 s for a Game Window of the given process; prints its id.
game_window() {
    local window
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --pid "$1" --name '^Game Window$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && { echo "$window"; return 0; }
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

"$program" >>"$SESSION/program.log" 2>&1 &
pid=$!
window=$(game_window "$pid") || { fail "no Game Window at the first launch"; cat "$SESSION/program.log"; exit 1; }
endings=()
reopenings=()
for ((round = 1; round <= rounds; round++)); do
    # Keys go to the focused window: a window only just mapped may not have the focus yet.
    for _ in $(seq 1 20); do
        xdotool windowfocus --sync "$window" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && break
        sleep 0.1
    done
    sleep 0.2
    # A call: its name is being spoken as the window closes (or waits for the engine, in the
    # first round).
    xdotool key --clearmodifiers Return
    sleep 0.2
    closed=$(now)
    xdotool key --clearmodifiers ctrl+q
    sleep 0.1
    "$program" >>"$SESSION/program.log" 2>&1 &
    next=$!
    while kill -0 "$pid" 2>/dev/null; do
        sleep 0.01
        [ "$(ms "$closed" "$(now)")" -gt 10000 ] && break
    done
    ended=$(now)
    if kill -0 "$pid" 2>/dev/null; then
        fail "round $round: the program was still running 10 s after its Game Window closed"
        kill -9 "$pid"
    fi
    wait "$pid"
    status=$?
    [ "$status" = 0 ] || fail "round $round: the closed program ended with status $status"
    endings+=("$(ms "$closed" "$ended")")
    if window=$(game_window "$next"); then
        reopenings+=("$(ms "$closed" "$(now)")")
    else
        fail "round $round: the launch 100 ms after the close opened no Game Window"
        wait "$next"
        echo "it ended with status $?"
        cat "$SESSION/program.log"
        break
    fi
    pid=$next
    wait_until_settled "$pid" 20
done
for value in "${endings[@]}"; do
    [ "$value" -le 500 ] || fail "a program ended $value ms after its Game Window closed"
done
for value in "${reopenings[@]}"; do
    [ "$value" -le 5000 ] || fail "a new Game Window came $value ms after the close"
done
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -9 "$pid" 2>/dev/null

[ $failed -eq 0 ] || exit 1
echo "relaunch test passed: ended ${endings[*]} ms after the close (the close being the Quit key pressed); new Game Window after ${reopenings[*]} ms"
