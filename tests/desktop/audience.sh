#!/usr/bin/env bash
# The audience view of the real program on a private Xvfb, with real key presses: F11 opens it
# full screen at the screen's size, the tile just called is what it shows large; on this single
# screen it calls on Return, Space, a click and Page Down, never during the rest; a review and the
# chooser leave the last call large; Escape closes it, and the Game Window is where it was.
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

    # On this one screen the view takes the host's keys: Return, Space, a click and Page Down
    # each call as "Call" does, and none of them during the two seconds' rest. The calls made are
    # the filled squares of the view's strip: 48 pixels from 29,951, one every 51 pixels.
    strip_count() {
        import -window root "$SESSION/strip.png"
        convert "$SESSION/strip.png" -crop 1224x1+29+975 +repage -depth 8 txt:- \
            | awk -F'[,:]' 'NR > 1 && ($1 - 24) % 51 == 0 && $0 !~ /#202020/ { n++ } END { print n + 0 }'
    }
    press() { # input: a key, or "click"
        if [ "$1" = click ]; then
            xdotool mousemove 640 500 click 1
        else
            xdotool key --clearmodifiers "$1"
        fi
    }
    expected=1
    for input in Return space click Next; do
        started=$(date +%s.%N)
        press "$input"
        expected=$((expected + 1))
        count=0
        for _ in $(seq 1 20); do
            count=$(strip_count)
            [ "$count" -ge "$expected" ] && break
            sleep 0.2
        done
        [ "$count" = "$expected" ] || fail "after $input the view shows $count calls, not $expected"
        seen=$(date +%s.%N)
        # At once again, during the rest: nothing. Unless the machine was so busy that the rest
        # was over before the call could even be seen, which says nothing about the rest.
        press "$input"
        sleep 0.5
        count=$(strip_count)
        if awk -v a="$started" -v b="$seen" 'BEGIN { exit !(b - a < 1.5) }'; then
            [ "$count" = "$expected" ] || fail "$input during the rest made a call ($count calls, not $expected)"
        else
            echo "note: the call took over 1.5 s to be seen; the rest was not checked for $input"
            expected=$count
        fi
        sleep 2.2
    done

    # A review in the Game Window (the host switched to it over the view) is a check, not a
    # call: the view keeps the last call large and shows the reviewed picture apart, smaller.
    convert "$SESSION/strip.png" -crop 774x774+253+25 +repage -resize 200x200! "$SESSION/last.png"
    read -r _ last_tile _ <<<"$(closest "$SESSION/last.png")"
    convert "$SESSION/strip.png" -crop "48x48+29+951" +repage -resize 200x200! "$SESSION/first.png"
    read -r _ first_tile _ <<<"$(closest "$SESSION/first.png")"
    xdotool windowraise "$window"
    sleep 0.3
    xdotool mousemove --window "$window" 67 $((game_height - 600 + 67)) click 1
    sleep 0.5
    xdotool windowraise "$view"
    sleep 0.5
    import -window root "$SESSION/review.png"
    convert "$SESSION/review.png" -crop 774x774+253+25 +repage -resize 200x200! "$SESSION/large.png"
    read -r _ large_tile _ <<<"$(closest "$SESSION/large.png")"
    [ "$large_tile" = "$last_tile" ] || fail "after a review the view shows tile $large_tile large, not the last call $last_tile"
    # The check: a square of 203 beside the picture, at 1052,25.
    convert "$SESSION/review.png" -crop 203x203+1052+25 +repage -resize 200x200! "$SESSION/check.png"
    read -r _ check_tile _ <<<"$(closest "$SESSION/check.png")"
    [ "$check_tile" = "$first_tile" ] || fail "the reviewed tile $first_tile is not shown as a check (found $check_tile)"

    # The chooser opened in the Game Window leaves the room's view as it is.
    xdotool windowraise "$window"
    sleep 0.3
    xdotool mousemove --window "$window" 715 $((game_height - 600 + 430)) click 1
    sleep 1
    xdotool windowraise "$view"
    sleep 0.5
    import -window root "$SESSION/chooser.png"
    convert "$SESSION/chooser.png" -crop 774x774+253+25 +repage -resize 200x200! "$SESSION/large.png"
    read -r _ large_tile _ <<<"$(closest "$SESSION/large.png")"
    [ "$large_tile" = "$last_tile" ] || fail "with the chooser open the view shows tile $large_tile, not the last call $last_tile"
    chooser=$(xdotool search --onlyvisible --name '^Game Sets$' 2>/dev/null | head -n 1)
    [ -n "$chooser" ] && xdotool windowclose "$chooser" 2>/dev/null

    xdotool windowactivate "$view" 2>/dev/null || xdotool windowfocus "$view"
    sleep 0.3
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
# The calls made in the view are the Game Window's: as many cells of its board filled, the next blank.
# A cell is judged by the darkest point of its middle, 61 pixels square: several of the set's
# pictures are drawings on white, whose very centre may be white (the hockey stick's is), but
# every one has dark lines there.
for k in 0 $((expected - 1)) $expected; do
    darkest=$(convert "$SESSION/after.png" \
        -crop "61x61+$((game_x + 20 + 95 * k + 47 - 30))+$((game_y + game_height - 600 + 67 - 30))" +repage \
        -colorspace Gray -format '%[fx:minima]' info:)
    if [ $k -lt "$expected" ]; then
        awk -v d="$darkest" 'BEGIN { exit !(d < 0.9) }' \
            || fail "cell $k of the Game Window's board is blank after $expected calls (darkest $darkest)"
    else
        awk -v d="$darkest" 'BEGIN { exit !(d > 0.99) }' \
            || fail "cell $k of the Game Window's board shows a picture after $expected calls (darkest $darkest)"
    fi
done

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
