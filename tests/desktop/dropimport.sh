#!/usr/bin/env bash
# Pictures into the real program's Game Maintenance window the ways a user brings them, on a
# private Xvfb with a window manager: a folder dragged from a file manager (tests/support's drag
# source) and dropped on the board, and a folder copied in a file manager (the clipboard holding
# "text/uri-list", the paths as text, and GNOME's list of copied files) pasted with Ctrl+V. Each
# time one box says what will happen; Return adds the pictures, and the set's two files hold them.
#   dropimport.sh PROGRAM DRAGSOURCE RESOURCES
# With MARVELO_SCREENSHOTS=folder the board after each step is kept there.
set -u
source "$(dirname "$0")/private-session.sh"
program=$1
dragsource=$2
resources=$3
missing=$(session_missing_tools Xvfb xdotool import convert openbox xprop)
if [ -n "$missing" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi
session_begin
session_start_x 1280x1024x24 || exit 1
openbox --sm-disable >/dev/null 2>&1 &
SESSION_PIDS+=($!)
for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
data="$XDG_CONFIG_HOME/Marvelo"
mkdir -p "$data"
printf '#Window1Position 100,360\n#CurrentGameSet Default Adult\n#SoundIsOn False\n#PrintBatchSize 1\n' \
    >"$data/marvelo.txt"

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# A real folder of pictures: the 24 animals of "Default Child", cut from its composite, in four
# formats; the farm animals in one folder, the wild ones in another with the birds in a subfolder.
names=(Duck Whale Bear Bird Lion Cat Cow Deer Dog Parrot Turkey Donkey Eagle Elephant Fish Frog Goat Chicken
    Hippo Giraffe Camel Zebra Horse Llama)
formats=(jpg png gif bmp)
pictures="$SESSION/Pictures"
mkdir -p "$pictures/Farm" "$pictures/Wild/Birds"
for i in "${!names[@]}"; do
    name=${names[i]}
    case $name in
    Cow | Donkey | Goat | Chicken | Horse | Llama | Turkey) folder=Farm ;;
    Duck | Bird | Parrot | Eagle) folder=Wild/Birds ;;
    *) folder=Wild ;;
    esac
    convert "$resources/Default Child.jpg" -crop "200x200+$((i % 8 * 200))+$((i / 8 * 200))" +repage \
        "$pictures/$folder/$name.${formats[i % 4]}"
done
# What a file manager would not show, and what is no picture at all.
printf 'shopping list\n' >"$pictures/Wild/notes.txt"
ls_names() { (cd "$1" && find . -maxdepth 1 -type f -printf '%f\n' | grep -v '\.txt$' | sed 's/\.[^.]*$//' | LC_ALL=C sort -f); }
expected=$( (ls_names "$pictures/Farm"; ls_names "$pictures/Wild"; ls_names "$pictures/Wild/Birds") | paste -sd,)

"$program" >"$SESSION/program.log" 2>&1 &
pid=$!
SESSION_PIDS+=($pid)

# find_window TITLE: the program's visible window with that title, within 20 s; sets window.
find_window() {
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        sleep 0.2
    done
    return 1
}
# answer_box: Return on the box the program shows next, again until it has gone: a box may be
# mapped a moment before it takes keys.
answer_box() {
    find_window Marvelo || return 1
    local box=$window
    boxes=$((${boxes:-0} + 1))
    [ -n "${MARVELO_SCREENSHOTS:-}" ] && sleep 0.5 && shot "box$boxes"
    boxes=$((${boxes:-0} + 1))
    sleep 0.5
    shot "box$boxes"
    for _ in $(seq 1 10); do
        xdotool windowactivate --sync "$box" 2>/dev/null
        sleep 0.3
        xdotool key --clearmodifiers Return
        sleep 0.5
        xdotool search --onlyvisible --name '^Marvelo$' 2>/dev/null | grep -qx "$box" || return 0
    done
    return 1
}
shot() {
    [ -n "${MARVELO_SCREENSHOTS:-}" ] || return 0
    mkdir -p "$MARVELO_SCREENSHOTS"
    import -window root "$MARVELO_SCREENSHOTS/dropimport-$1.png"
}
names_line() { head -n 1 "$data/Game Sets/Zoo.txt" 2>/dev/null | tr -d '\r'; }

find_window 'Game Window' || { echo "FAIL: no Game Window"; cat "$SESSION/program.log"; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$window"
# Maintain Game Sets > Open Game Maintenance Window, through the menus by keyboard.
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key Right Right Right
sleep 0.3
xdotool key Return
find_window 'Game Maintenance' || { echo "FAIL: no Game Maintenance window"; exit 1; }
maintenance=$window
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$maintenance")"
# The 800 by 600 content lies under the menu bar, at the bottom of the window; a window manager's
# frame shifts what the window's position says, so points are given relative to the window.
top=$((HEIGHT - 600))
# The board, where the drop lands, as a point on the screen.
xdotool mousemove --window "$maintenance" 400 $((top + 150))
eval "$(xdotool getmouselocation --shell)"
board_x=$X board_y=$Y
# "New Game Set" (649,495), its box of stored titles, then the title typed.
xdotool mousemove --window "$maintenance" 714 $((top + 505)) click 1
answer_box || fail "New Game Set showed no box"
sleep 0.5
xdotool windowactivate --sync "$maintenance"
xdotool type --delay 50 Zoo
sleep 0.3

echo "--- a folder dragged from a file manager"
"$dragsource" drag "$pictures/Farm" >"$SESSION/drag.out" 2>"$SESSION/drag.log" &
drag_pid=$!
SESSION_PIDS+=($drag_pid)
source_window=""
for _ in $(seq 1 50); do
    source_window=$(xdotool search --onlyvisible --name '^Drag source$' 2>/dev/null | head -n 1)
    [ -n "$source_window" ] && break
    sleep 0.1
done
if [ -z "$source_window" ]; then
    fail "the drag source did not appear"
else
    # The board in front again: the window manager gave the new window the focus.
    xdotool windowactivate --sync "$maintenance"
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$source_window")"
    xdotool mousemove $((X + 100)) $((Y + 100))
    sleep 0.3
    xdotool mousedown 1
    # The drag starts inside the press; the moves after it carry it over to the board, and a few
    # more there let the board answer before the button goes up.
    sleep 0.5
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((X + 100 + step * (board_x - X - 100) / 8)) $((Y + 100 + step * (board_y - Y - 100) / 8))
        sleep 0.1
    done
    for step in 1 2 3 4 5; do
        xdotool mousemove $((board_x + step * 4)) $((board_y + step * 2))
        sleep 0.2
    done
    xdotool mouseup 1
    if answer_box; then
        for _ in $(seq 1 50); do
            [ -n "$(names_line)" ] && break
            sleep 0.1
        done
        farm=$(ls_names "$pictures/Farm" | paste -sd,)
        line=$(names_line)
        [ "${line%%,,*}" = "$farm" ] || fail "after the drop the names are '$line', not '$farm' first"
    else
        fail "the drop showed no box (the drag source says: $(cat "$SESSION/drag.out" "$SESSION/drag.log"))"
    fi
    [ "$(cat "$SESSION/drag.out")" = copy ] || fail "the drop ended as '$(cat "$SESSION/drag.out")', not as a copy"
    [ "$(find "$pictures/Farm" -type f | wc -l)" = 7 ] || fail "the dragged files are gone"
fi
sleep 0.5
shot drop

echo "--- a folder copied in a file manager, pasted with Ctrl+V"
"$dragsource" copy "$pictures/Wild" >"$SESSION/copy.out" 2>"$SESSION/copy.log" &
SESSION_PIDS+=($!)
wait_for_path "$SESSION/copy.out" 5
for _ in $(seq 1 50); do
    [ -s "$SESSION/copy.out" ] && break
    sleep 0.1
done
xdotool windowactivate --sync "$maintenance"
sleep 0.3
xdotool key --clearmodifiers ctrl+v
if answer_box; then
    for _ in $(seq 1 50); do
        [ "$(names_line)" = "$expected" ] && break
        sleep 0.1
    done
    [ "$(names_line)" = "$expected" ] || fail "after the paste the names are '$(names_line)', not '$expected'"
    [ "$(identify -format '%wx%h %m' "$data/Game Sets/Zoo.jpg")" = "1600x600 JPEG" ] \
        || fail "the composite is not a 1600 by 600 JPEG"
else
    fail "the paste showed no box"
fi
sleep 0.5
shot paste

xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ $failed -ne 0 ]; then
    echo "--- program output"
    cat "$SESSION/program.log"
fi
[ $failed -eq 0 ] && echo "drop and paste into the real program: ok"
exit $failed
