#!/usr/bin/env bash
# The real program under Xvfb, driven with xdotool as a user would: a set "Zoo" is opened in the
# Game Maintenance window and a tile is clicked; then a card batch is printed with the printer
# dialog cancelled, or another set is chosen in the Game Window's chooser; then the tile is
# deleted ("Delete image", OK) or renamed ("Update"). Zoo's two files must say exactly what the
# edit did, whatever the Game Window did in between.
set -u
program=$1
for tool in xvfb-run Xvfb xdotool xprop openbox convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "xvfb-run, Xvfb, xdotool, xprop, openbox and ImageMagick are needed (scripts/dev.sh installs them)"
        exit 77
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
program=$1
work=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }

openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

# Tile i of Zoo is filled with colour i of this list and named "Tile i".
colours=(ff0000 00ff00 0000ff ffff00 ff00ff 00ffff 800000 008000 000080 808000 800080 008080
         ff8000 80ff00 0080ff ff0080 8000ff 00ff80 404040 c0c0c0 804000 408000 004080 400080)

make_home() {
    export HOME="$work/$1" XDG_CONFIG_HOME="$work/$1/.config" XDG_RUNTIME_DIR="$work/$1/runtime"
    mkdir -p "$XDG_CONFIG_HOME/Marvelo/Game Sets" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    data="$XDG_CONFIG_HOME/Marvelo"
    local args=(-size 1600x600 xc:white) names=()
    for i in $(seq 0 23); do
        args+=(-fill "#${colours[i]}" -draw "rectangle $((200 * (i % 8))),$((200 * (i / 8))) $((200 * (i % 8) + 199)),$((200 * (i / 8) + 199))")
        names+=("Tile $i")
    done
    convert "${args[@]}" -quality 95 "$data/Game Sets/Zoo.jpg"
    (IFS=,; printf '%s\n' "${names[*]}") >"$data/Game Sets/Zoo.txt"
    printf '#Window1Position 40,40\n#CurrentGameSet Default Adult\n#SoundIsOn False\n#PrintBatchSize 1\n' \
        >"$data/marvelo.txt"
}

# Waits up to 20 s for a visible window of the program with that title; sets window.
wait_window() {
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | tail -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# Clicks a point of a window's content, the fixed layout's own coordinates: the menu bar sits
# above the content, as tall as the window is taller than its layout.
click() { # window layout-height x y [repeat]
    local height
    height=$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p')
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool mousemove --window "$1" "$3" $((height - $2 + $4)) click --repeat "${5:-1}" --delay 120 1
    sleep 0.5
}

key() { # window keys...
    local w=$1
    shift
    xdotool windowactivate --sync "$w" 2>/dev/null
    sleep 0.3
    xdotool key --clearmodifiers "$@"
    sleep 0.5
}

# Waits up to 15 s for a window other than the one given to be active: the dialog it opened,
# which a loaded machine may be slow to show; sets dialog.
wait_dialog() { # owner
    for _ in $(seq 1 75); do
        dialog=$(xdotool getactivewindow 2>/dev/null)
        [ -n "$dialog" ] && [ "$dialog" != "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

# The colour at the middle of a tile of Zoo's composite, as six hexadecimal digits.
square() {
    convert "$data/Game Sets/Zoo.jpg" -crop "1x1+$((200 * ($1 % 8) + 100))+$((200 * ($1 / 8) + 100))" \
        -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}
near() { # hex hex: JPEG noise allowed
    local d=0 i x
    for i in 0 2 4; do
        x=$((16#${1:i:2} - 16#${2:i:2}))
        d=$((d + (x < 0 ? -x : x)))
    done
    [ $d -le 60 ]
}

run() { # meanwhile edit
    local meanwhile=$1 edit=$2 tile=3
    make_home "$meanwhile-$edit"
    "$program" >>"$work/program.log" 2>&1 &
    pid=$!
    wait_window 'Game Window' || { fail "$meanwhile, $edit: no Game Window"; return; }
    local game=$window

    # Maintain Game Sets > Open Game Maintenance Window, through the keyboard.
    key "$game" alt+f Right Right Right Return
    wait_window 'Game Maintenance' || { fail "$meanwhile, $edit: no Game Maintenance window"; kill -9 $pid; return; }
    local maintenance=$window
    click "$maintenance" 600 715 398                      # Get Game Set
    wait_window 'Game Sets' || { fail "$meanwhile, $edit: no set manager"; kill -9 $pid; return; }
    click "$window" 243 80 28 2                           # Zoo, the only user set: double-click
    sleep 0.5
    click "$maintenance" 600 $((21 + 95 * tile + 46)) 67 # the tile

    if [ "$meanwhile" = print ]; then
        key "$maintenance" alt+f Return                   # File > Print Card Batch (Portrait)
        wait_dialog "$maintenance" || fail "$meanwhile, $edit: no printer dialog"
        sleep 0.5
        xdotool key --clearmodifiers Escape
        sleep 1
    else
        click "$game" 600 715 430                         # Get Game Set
        wait_window 'Game Sets' || { fail "$meanwhile, $edit: no chooser"; kill -9 $pid; return; }
        click "$window" 243 80 28                         # Default Adult
        click "$window" 243 70 213                        # Choose Set
    fi

    if [ "$edit" = delete ]; then
        click "$maintenance" 600 399 398                  # Delete image
        wait_dialog "$maintenance" || fail "$meanwhile, $edit: no question after Delete image"
        sleep 0.3
        xdotool key --clearmodifiers shift+Tab space     # OK: Cancel is the default
    else
        click "$maintenance" 600 399 465                  # Image Name
        key "$maintenance" ctrl+a
        xdotool type --delay 60 Kiwi
        click "$maintenance" 600 399 505                  # Update
    fi
    sleep 1
    key "$game" ctrl+q
    for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
    kill -9 $pid 2>/dev/null

    local expected=() i
    for i in $(seq 0 23); do expected+=("Tile $i"); done
    [ "$edit" = delete ] && expected[tile]="" || expected[tile]="Kiwi"
    local line
    line=$(IFS=,; echo "${expected[*]}")
    [ "$(head -n 1 "$data/Game Sets/Zoo.txt")" = "$line" ] \
        || fail "$meanwhile, $edit: Zoo.txt holds '$(head -n 1 "$data/Game Sets/Zoo.txt")'"
    for i in $(seq 0 23); do
        local want=${colours[i]}
        [ "$edit" = delete ] && [ "$i" = "$tile" ] && want=ffffff
        near "$(square "$i")" "$want" || fail "$meanwhile, $edit: tile $i of Zoo.jpg is $(square "$i"), not $want"
    done
}

for meanwhile in print chooser; do
    for edit in delete update; do
        run "$meanwhile" "$edit"
    done
done
exit $failed
SESSION
chmod +x "$work/session.sh"

timeout 200 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$work/session.sh" "$program" "$work" 2>&1 \
    | grep -v -e XGetInputFocus -e XDG_RUNTIME_DIR
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
    echo "--- program output"
    cat "$work/program.log"
    exit 1
fi
echo "edited-set test passed: deletions and renames after a cancelled print run and after a chooser choice"
