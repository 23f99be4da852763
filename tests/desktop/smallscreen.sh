#!/usr/bin/env bash
# The real program on a laptop's screen, 1366 by 768 at 1.5 times, under a window manager: the
# Game Window and the Game Maintenance window fit the screen and scroll, and every button in them
# is pressed with the mouse, each doing what it does; the chooser and the set manager open over
# the window they were opened from.
#   smallscreen.sh PROGRAM PICTURE     PICTURE: a JPEG file to load as an image
set -u
source "$(dirname "$0")/private-session.sh"
program=$1
picture=$2
missing=$(session_missing_tools Xvfb xdotool xprop xwininfo openbox import compare convert pulseaudio speech-dispatcher)
if [ -n "$missing" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi
session_begin
session_start_x 1366x768x24 || exit 1
session_start_audio || exit 1
openbox --sm-disable >/dev/null 2>&1 &
SESSION_PIDS+=($!)
for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5
screen_width=1366 screen_height=768
data="$XDG_CONFIG_HOME/Marvelo"
mkdir -p "$data"
printf '#Window1Position 40,60\n#CurrentGameSet Default Adult\n#SoundIsOn False\n#PrintBatchSize 1\n' \
    >"$data/marvelo.txt"
shots=${MARVELO_SCREENSHOTS:-$SESSION/shots}
mkdir -p "$shots"

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
shot() {
    import -window root "$shots/small-screen-$1.png"
}

"$program" >"$SESSION/program.log" 2>&1 &
pid=$!
SESSION_PIDS+=($pid)

# find_window TITLE: the id of the program's visible window with that title, waiting up to 10 s.
find_window() {
    local found=""
    for _ in $(seq 1 50); do
        found=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.2
    done
    return 1
}

# gone TITLE: true once no visible window of the program has that title (up to 5 s).
gone() {
    for _ in $(seq 1 25); do
        xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    return 1
}

# measure WINDOW: sets X Y WIDTH HEIGHT of the window's inside, and its frame's left, top, right
# and bottom (frame_*) as the window manager draws it.
measure() {
    # xwininfo, not xdotool, whose position of a window inside a frame counts the frame twice.
    local info
    info=$(xwininfo -id "$1")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r frame_left frame_right frame_top frame_bottom <<<"${extents:-0,0,0,0}"
}

# on_screen NAME WINDOW: the window, frame included, lies within the screen (to the pixel that
# rounding the program's pixels at 1.5 times may add).
on_screen() {
    measure "$2"
    local left=$((X - frame_left)) top=$((Y - frame_top))
    local right=$((X + WIDTH + frame_right)) bottom=$((Y + HEIGHT + frame_bottom))
    echo "$1: $WIDTH x $HEIGHT at $X,$Y, frame $left,$top to $right,$bottom"
    [ "$left" -ge -1 ] && [ "$top" -ge -1 ] && [ "$right" -le $((screen_width + 1)) ] \
        && [ "$bottom" -le $((screen_height + 1)) ] || fail "$1 does not fit the ${screen_width}x$screen_height screen"
}

# over NAME WINDOW OWNER: the window's centre lies on the owner's centre, or the window was moved
# only as far as needed to stay on the screen.
over() {
    measure "$3"
    local owner_x=$((X + WIDTH / 2)) owner_y=$((Y + HEIGHT / 2))
    measure "$2"
    local x=$((X + WIDTH / 2)) y=$((Y + HEIGHT / 2))
    echo "$1: centre $x,$y over $owner_x,$owner_y"
    local dx=$((x - owner_x)) dy=$((y - owner_y))
    [ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 12 ] || fail "$1 is not centred over its owner"
}

# scroll_to_end WINDOW: the wheel turned down over the window's middle until its content ends.
scroll_to_end() {
    measure "$1"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click --repeat 30 --delay 20 5
    sleep 0.3
}

# Content positions of the 800 by 600 windows, in logical pixels, on the screen when the content
# is scrolled to its end: its bottom lies on the window's bottom, its left on the window's left.
at_x() { echo $((X + ($1 * 3 + 1) / 2)); }
at_y() { echo $((Y + HEIGHT - ((600 - $1) * 3 - 1) / 2)); }
# press WINDOW LEFT TOP WIDTH HEIGHT: a click in the middle of the control at that content place.
press() {
    measure "$1"
    xdotool mousemove "$(at_x $(($2 + $4 / 2)))" "$(at_y $(($3 + $5 / 2)))" click 1
    sleep 0.5
}
# crop FILE LEFT TOP SIZE: the square of the content at that place, from a screenshot of the window.
crop() {
    measure "$window"
    import -window root "$SESSION/screen.png"
    convert "$SESSION/screen.png" -crop "$(($4 * 3 / 2))x$(($4 * 3 / 2))+$(at_x "$2")+$(at_y "$3")" +repage "$1"
}

window=$(find_window "Game Window") || { echo "FAIL: no Game Window appeared"; cat "$SESSION/program.log"; exit 1; }
sleep 1
on_screen "Game Window" "$window"
scroll_to_end "$window"
shot game-window-scrolled-to-end

# "Call": the large frame shows a picture where it was blank.
crop "$SESSION/frame-before.png" 21 379 200
press "$window" 325 420 130 20
crop "$SESSION/frame-after.png" 21 379 200
changed=$(compare -metric AE "$SESSION/frame-before.png" "$SESSION/frame-after.png" null: 2>&1)
echo "Call: $changed pixels of the large frame changed"
[ "${changed%%.*}" -gt 10000 ] 2>/dev/null || fail "Call showed no picture in the large frame"
shot game-window-called

# "New Game": its question; Escape answers Cancel.
press "$window" 650 484 130 20
if box=$(find_window Marvelo); then
    on_screen "New Game's question" "$box"
    shot new-game-question
    xdotool windowfocus --sync "$box" key Escape
    gone Marvelo || fail "the question did not close"
else
    fail "New Game asked nothing"
fi

# "Get Game Set": the chooser, over the Game Window; its own "Choose Set" closes it.
press "$window" 650 420 130 20
if chooser=$(find_window "Game Sets"); then
    on_screen "Chooser" "$chooser"
    over "Chooser" "$chooser" "$window"
    shot chooser
    measure "$chooser"
    xdotool mousemove $((X + 60)) $((Y + HEIGHT - (243 - 30) * 3 / 2)) click 1
    sleep 0.3
    xdotool mousemove $((X + 105)) $((Y + HEIGHT - (243 - 213) * 3 / 2)) click 1
    gone "Game Sets" || fail "Choose Set did not close the chooser"
else
    fail "Get Game Set opened no chooser"
fi

# The printer dialog, from the File menu's first item: it fits, and still does once "Options >>"
# has made it taller; Escape cancels it.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt
sleep 0.3
xdotool key Down Return
if dialog=$(find_window Print); then
    on_screen "Printer dialog" "$dialog"
    xdotool windowfocus --sync "$dialog" key alt+o
    sleep 1
    on_screen "Printer dialog with its options" "$dialog"
    shot printer-dialog-with-options
    xdotool key Escape
    gone Print || fail "the printer dialog did not close"
else
    fail "the File menu opened no printer dialog"
fi

# The Game Maintenance window, from its menu: Alt alone opens the menu bar's keyboard navigation,
# and the arrows go to "Maintain Game Sets", the fourth menu.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt
sleep 0.3
xdotool key Right Right Right Down Return
if maintenance=$(find_window "Game Maintenance"); then
    on_screen "Game Maintenance" "$maintenance"
    # Exactly over the Game Window: the same place in the program's own pixels, which at 1.5 times
    # may round to screen pixels one apart.
    measure "$window"
    game_x=$X game_y=$Y game="$X,$Y $WIDTH x $HEIGHT"
    measure "$maintenance"
    dx=$((X - game_x)) dy=$((Y - game_y))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] && [ "$WIDTH x $HEIGHT" = "${game#* }" ] \
        || fail "Game Maintenance at $X,$Y $WIDTH x $HEIGHT, not over the Game Window at $game"
    scroll_to_end "$maintenance"
    shot game-maintenance-scrolled-to-end

    # "New Game Set": the titles in use, then the name field takes the new title.
    press "$maintenance" 649 495 130 20
    if box=$(find_window Marvelo); then
        xdotool windowfocus --sync "$box" key Return
        gone Marvelo || fail "the titles message did not close"
    else
        fail "New Game Set said nothing"
    fi
    xdotool windowfocus --sync "$maintenance" type --delay 50 "Laptop"
    # "Load Image": the file dialog, on the screen; the picture's path typed into it.
    press "$maintenance" 334 388 130 20
    if dialog=$(find_window Open); then
        on_screen "File dialog" "$dialog"
        shot file-dialog
        xdotool windowfocus --sync "$dialog" type --delay 20 "$picture"
        xdotool key Return
        gone Open || fail "the file dialog did not close"
    else
        fail "Load Image opened no file dialog"
    fi
    sleep 0.5
    # The image's name, then "Add to Game Set": the set is saved with it.
    press "$maintenance" 305 451 188 28
    xdotool windowfocus --sync "$maintenance" type --delay 50 "Lion"
    press "$maintenance" 334 495 130 20
    shot game-maintenance-added
    sleep 0.5
    names="$data/Game Sets/Laptop.txt"
    [ -f "$names" ] && head -c 5 "$names" | grep -q '^Lion,' || fail "Add to Game Set saved no image named Lion"

    # "Get Game Set": the set manager, over the Game Maintenance window; a row and its "Choose Set".
    press "$maintenance" 650 388 130 20
    if manager=$(find_window "Game Sets"); then
        on_screen "Set manager" "$manager"
        over "Set manager" "$manager" "$maintenance"
        shot set-manager
        measure "$manager"
        xdotool mousemove $((X + 60)) $((Y + HEIGHT - (243 - 30) * 3 / 2)) click 1
        sleep 0.3
        xdotool mousemove $((X + 105)) $((Y + HEIGHT - (243 - 213) * 3 / 2)) click 1
        gone "Game Sets" || fail "Choose Set did not close the set manager"
    else
        fail "Get Game Set opened no set manager"
    fi
else
    fail "the menu opened no Game Maintenance window"
fi

xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q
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
echo "small screen test passed"
