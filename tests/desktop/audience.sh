#!/usr/bin/env bash
# The audience view of the real program on a private Xvfb, with real key presses: F11 opens it
# full screen at the screen's size, the tile just called is what it shows large, Escape closes it,
# and the Game Window is as it was.
#   audience.sh PROGRAM
set -u
source "$(dirname "$0")/private-session.sh"
program=$1
missing=$(session_missing_tools Xvfb xdotool import compare convert pulseaudio speech-dispatcher)
if [ -n "$missing" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi
session_begin
session_start_x 1280x1024x24 || exit 1
# The program makes its speech engine at start-up: give it the private one, not the user's.
session_start_audio || exit 1
mkdir -p "$XDG_CONFIG_HOME/Marvelo"
printf '#Window1Position 40,60\n#CurrentGameSet Default Adult\n#SoundIsOn False\n#PrintBatchSize 1\n' \
    >"$XDG_CONFIG_HOME/Marvelo/marvelo.txt"

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

"$program" >"$SESSION/program.log" 2>&1 &
pid=$!
SESSION_PIDS+=($pid)
window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --name '^Game Window$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "FAIL: no Game Window appeared"; cat "$SESSION/program.log"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$window"
xdotool key Return
# The two seconds' rest of "Call" over, so that nothing changes on the Game Window meanwhile.
sleep 2.3
eval "$(xdotool getwindowgeometry --shell "$window")"
game_x=$X game_y=$Y game_width=$WIDTH game_height=$HEIGHT
import -window root "$SESSION/before.png"
# The large picture of the Game Window: 200 by 200 at 21,379 of its 800 by 600 content, which
# lies under the menu bar at the bottom of the window.
picture_x=$((game_x + 21)) picture_y=$((game_y + game_height - 600 + 379))
convert "$SESSION/before.png" -crop "200x200+$picture_x+$picture_y" +repage "$SESSION/called.png"

xdotool key F11
view=""
for _ in $(seq 1 50); do
    view=$(xdotool search --onlyvisible --name '^Marvelo$' 2>/dev/null | head -n 1)
    [ -n "$view" ] && break
    sleep 0.1
done
if [ -z "$view" ]; then
    fail "F11 opened no audience view"
else
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$view")"
    [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1280,1024" ] || fail "the view is at $X,$Y, $WIDTH by $HEIGHT, not the whole screen"
    import -window root "$SESSION/view.png"
    # Where the view puts the picture on a 1280 by 1024 screen: a square of 774 at 253,25.
    convert "$SESSION/view.png" -crop 774x774+253+25 +repage -resize 200x200! "$SESSION/large.png"
    # Which of the set's 24 tiles each picture is: the view must show the one just called.
    composite="$XDG_CONFIG_HOME/Marvelo/Game Sets/Default Adult.jpg"
    closest() {
        for tile in $(seq 0 23); do
            convert "$composite" -crop "200x200+$((tile % 8 * 200))+$((tile / 8 * 200))" +repage "$SESSION/tile.png"
            echo "$(compare -metric RMSE "$1" "$SESSION/tile.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/') $tile"
        done | sort -g | head -n 2 | tr '\n' ' '
    }
    read -r called_difference called_tile _ <<<"$(closest "$SESSION/called.png")"
    read -r large_difference large_tile next_difference _ <<<"$(closest "$SESSION/large.png")"
    echo "Game Window shows tile $called_tile ($called_difference), the view tile $large_tile ($large_difference, next $next_difference)"
    [ "$called_tile" = "$large_tile" ] || fail "the view shows tile $large_tile, the Game Window tile $called_tile"
    awk -v d="$large_difference" -v next_d="$next_difference" 'BEGIN { exit !(d < 0.08 && d * 2 < next_d) }' \
        || fail "the view's picture is not clearly the called tile"

    xdotool key Escape
    for _ in $(seq 1 30); do
        xdotool search --onlyvisible --name '^Marvelo$' >/dev/null 2>&1 || break
        sleep 0.1
    done
    xdotool search --onlyvisible --name '^Marvelo$' >/dev/null 2>&1 && fail "Escape did not close the view"
fi

eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "$game_x,$game_y,$game_width,$game_height" ] || fail "the Game Window moved or changed its size"
import -window root "$SESSION/after.png"
unchanged=$(compare -metric AE "$SESSION/before.png" "$SESSION/after.png" null: 2>&1)
[ "$unchanged" = "0" ] || fail "the Game Window looks different after the view: $unchanged pixels"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if [ $failed -ne 0 ]; then
    echo "--- program output"
    cat "$SESSION/program.log"
    exit 1
fi
echo "audience view test passed"
