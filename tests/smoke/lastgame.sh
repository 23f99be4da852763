#!/usr/bin/env bash
# The real program under Xvfb, driven with xdotool: a game that ends uncleanly is offered back at
# the next launch, and only then.
#   kill      Zoo chosen in the chooser, 7 calls, SIGKILL: the next launch asks, Return resumes,
#             and the Game Window (board, "Last Called", large picture) is pixel for pixel the
#             screenshot taken before the kill; the next call shows the next tile of the order
#   steps     the same game killed during a save of the game, at every step of the atomic write
#             (a preloaded library holds the saving thread there): the next launch resumes the
#             game as the last complete save left it, and leaves no temporary file behind
#   orderly   Quit, the close box (Alt+F4), SIGTERM, and SIGTERM while the question is open:
#             exit status 0, no file left, and no question at the next launch
#   changed   a name of Zoo edited after the kill: no question
# Usage: lastgame.sh <program> <freeze library>
set -u
program=$1
freeze=$2
for tool in xvfb-run Xvfb xdotool xprop openbox import compare convert; do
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
freeze=$2
work=$3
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

use_home() {
    export HOME="$work/$1" XDG_CONFIG_HOME="$work/$1/.config" XDG_RUNTIME_DIR="$work/$1/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    data="$XDG_CONFIG_HOME/Marvelo"
}

make_home() {
    use_home "$1"
    mkdir -p "$data/Game Sets"
    local args=(-size 1600x600 xc:white) names=()
    for i in $(seq 0 23); do
        args+=(-fill "#${colours[i]}" -draw "rectangle $((200 * (i % 8))),$((200 * (i / 8))) $((200 * (i % 8) + 199)),$((200 * (i / 8) + 199))")
        names+=("Tile $i")
    done
    convert "${args[@]}" -quality 95 "$data/Game Sets/Zoo.jpg"
    (IFS=,; printf '%s\n' "${names[*]}") >"$data/Game Sets/Zoo.txt"
    # The set remembered is another one: a resumed game brings its own.
    printf '#Window1Position 40,40\n#CurrentGameSet Default Adult\n#SoundIsOn False\n#PrintBatchSize 1\n' \
        >"$data/marvelo.txt"
}

# A copy of a home as a kill left it, for another launch.
copy_home() { # from to
    rm -rf "${work:?}/$2"
    cp -a "$work/$1" "$work/$2"
    use_home "$2"
}

launch() { # [environment assignments...]
    env "$@" "$program" >>"$work/program.log" 2>&1 &
    pid=$!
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

# The question of the launch: a box titled "Marvelo" within the time (seconds); sets box.
wait_question() { # seconds
    box=""
    for _ in $(seq 1 $(($1 * 5))); do
        box=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Marvelo$' 2>/dev/null | tail -n 1)
        [ -n "$box" ] && return 0
        sleep 0.2
    done
    return 1
}

# Waits up to 15 s for the program to end; sets status.
wait_end() {
    for _ in $(seq 1 75); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            return 0
        fi
        sleep 0.2
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=killed
    return 1
}

kill_program() {
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# The menu bar sits above a window's fixed layout, as tall as the window is taller than it.
offset() { # window [layout height, the Game Window's by default]
    echo $(($(xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p') - ${2:-600}))
}

click() { # window x y [layout height]: the layout's own coordinates
    xdotool windowactivate --sync "$1" 2>/dev/null
    xdotool mousemove --window "$1" "$2" $(($(offset "$1" "${4:-600}") + $3)) click 1
    sleep 0.5
}

key() { # window keys...
    local w=$1
    shift
    xdotool windowactivate --sync "$w" 2>/dev/null
    sleep 0.3
    xdotool key --clearmodifiers "$@"
}

# The Game Window alone, the mouse out of its way.
shot() { # window name
    xdotool mousemove 1200 1000
    sleep 0.7
    import -window "$1" "$work/$2.png"
}

same() { # name name
    local differing
    differing=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)
    [ "$differing" = 0 ]
}

# The colour in the middle of board cell k of a screenshot, as six hexadecimal digits.
cell_colour() { # name offset k
    convert "$work/$1.png" -crop "1x1+$((20 + 95 * ($3 % 8) + 47))+$(($2 + 20 + 111 * ($3 / 8) + 47))" \
        -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}
near() { # hex hex: JPEG noise and scaling allowed
    local d=0 i x
    for i in 0 2 4; do
        x=$((16#${1:i:2} - 16#${2:i:2}))
        d=$((d + (x < 0 ? -x : x)))
    done
    [ $d -le 90 ]
}

# What the screen holds, for a failure that a busy machine may have caused.
describe() { # label
    echo "    $1: windows of the program:"
    xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null | while read -r w; do
        echo "      $w \"$(xdotool getwindowname "$w" 2>/dev/null)\""
    done
    echo "    active: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\""
    echo "    game file: $(tr '\n' ' ' <"$data/game.txt" 2>/dev/null || echo none)"
}

# Waits up to 10 s for the window to be gone.
wait_gone() { # window
    for _ in $(seq 1 50); do
        xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.2
    done
    return 1
}

# The number of calls the game file holds, 0 without one.
kept_calls() { sed -n 's/^#Calls //p' "$data/game.txt" 2>/dev/null | grep . || echo 0; }

# Makes call n with Return and waits until the game file holds it and the rest after it is over.
# A key press a loaded machine lost is pressed once more.
call() { # n
    local tries
    for tries in 1 2; do
        key "$game" Return
        for _ in $(seq 1 50); do
            if [ "$(kept_calls)" = "$1" ]; then
                sleep 2.3
                return 0
            fi
            sleep 0.2
        done
        echo "    call $1 not kept after try $tries"
    done
    describe "call $1"
    return 1
}

# Answers the question with Return ("Resume") and waits for it to go; a lost key is pressed again.
resume() { # label
    key "$box" Return
    wait_gone "$box" && return 0
    key "$box" Return
    wait_gone "$box" && return 0
    describe "$1"
    return 1
}

# The call order the game file holds, one tile a line.
kept_order() { sed -n 's/^#Order //p' "$data/game.txt" | tr ',' '\n'; }

# After a resume: a call fills cell `cell` with the next tile of the kept order.
next_call_follows_the_order() { # label cell
    local tile colour
    tile=$(sed -n "$(($2 + 1))p" "$work/order")
    call $(($2 + 1)) || { fail "$1: the call after the resume was not kept"; return 1; }
    shot "$game" "$1-next"
    colour=$(cell_colour "$1-next" "$(offset "$game")" "$2")
    near "$colour" "${colours[tile]}" || fail "$1: the call after the resume shows $colour in cell $2, not tile $tile"
}

# Launches, answers the question with Return ("Resume") and checks the Game Window against a
# screenshot; sets game.
resume_and_compare() { # label expected-shot [environment...]
    local label=$1 expected=$2
    shift 2
    launch "$@"
    wait_window 'Game Window' || { fail "$label: no Game Window"; kill_program; return 1; }
    game=$window
    wait_question 10 || { describe "$label"; fail "$label: the game was not offered"; kill_program; return 1; }
    resume "$label" || { fail "$label: the question stayed after Return"; kill_program; return 1; }
    shot "$game" "$label"
    same "$label" "$expected" || fail "$label: the resumed Game Window differs from the one before the kill ($(compare -metric AE "$work/$label.png" "$work/$expected.png" null: 2>&1) pixels)"
}

echo "--- kill after 7 calls"
make_home kill
launch
wait_window 'Game Window' || { echo "FAIL: no Game Window"; exit 1; }
game=$window
click "$game" 715 430                                   # Get Game Set
wait_window 'Game Sets' || { echo "FAIL: no chooser"; exit 1; }
chooser=$window
click "$chooser" 80 28 243                              # the first set, then the last: Zoo
key "$chooser" End
sleep 0.3
click "$chooser" 70 213 243                             # Choose Set
wait_gone "$chooser" || { describe "chooser"; echo "FAIL: the chooser stayed open after Choose Set"; exit 1; }
for n in 1 2 3 4 5 6 7; do
    call $n || { echo "FAIL: kill: call $n was not kept"; exit 1; }
done
[ "$(sed -n 's/^#Set //p' "$data/game.txt")" = Zoo ] || { describe "set"; echo "FAIL: kill: the game is not on Zoo"; exit 1; }
shot "$game" seven
kill_program
kept_order >"$work/order"
copy_home kill base
use_home kill
resume_and_compare kill seven && next_call_follows_the_order kill 7
kill_program

echo "--- kill during the save, at every step"
copy_home base steps
expected=seven
cell=0
for step in create write half sync permissions link rename renamed; do
    rm -f "$work/arm" "$work/held"
    resume_and_compare "$step" "$expected" MARVELO_FREEZE_DIR="$data" MARVELO_FREEZE_FILE=game.txt \
        MARVELO_FREEZE_STEP="$step" MARVELO_FREEZE_ARM="$work/arm" MARVELO_FREEZE_MARK="$work/held" \
        LD_PRELOAD="$freeze" ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}verify_asan_link_order=0" || continue
    leftovers=$(find "$data" -maxdepth 1 -name '.game.txt.marvelo-*' | wc -l)
    [ "$leftovers" = 0 ] || fail "$step: a temporary file of the last save was left after start-up"
    # A click on a called cell shows it large again: a change that is saved.
    touch "$work/arm"
    cell=$(((cell + 1) % 7))
    click "$game" $((20 + 95 * cell + 47)) 67
    for _ in $(seq 1 50); do [ -e "$work/held" ] && break; sleep 0.2; done
    [ -e "$work/held" ] || fail "$step: the save never reached this step"
    shot "$game" "$step-held"
    kill_program
    # Up to the new file taking the old one's place, the old one stands; after, the new one.
    [ "$step" = renamed ] && expected="$step-held" || expected="$step"
done
resume_and_compare "after the steps" "$expected" && next_call_follows_the_order "after the steps" 7
if [ -n "$(find "$data" -maxdepth 1 -name '.game.txt.marvelo-*')" ]; then
    fail "steps: a temporary file was left after start-up"
fi
kill_program

for ending in quit close term asked; do
    echo "--- orderly end: $ending"
    copy_home base "orderly-$ending"
    launch
    wait_window 'Game Window' || { fail "$ending: no Game Window"; kill_program; continue; }
    game=$window
    wait_question 10 || { fail "$ending: the game was not offered"; kill_program; continue; }
    case $ending in
    quit | close | term)
        resume "$ending" || fail "$ending: the question stayed after Return"
        key "$game" Return                              # an eighth call, made in this run
        sleep 1
        case $ending in
        quit) key "$game" ctrl+q ;;
        close) key "$game" alt+F4 ;;
        term) kill -TERM "$pid" ;;
        esac
        ;;
    asked) kill -TERM "$pid" ;;
    esac
    wait_end || fail "$ending: the program did not end"
    [ "$status" = 0 ] || fail "$ending: exit status $status"
    [ -e "$data/game.txt" ] && fail "$ending: the game file stayed"
    launch
    wait_window 'Game Window' || { fail "$ending: no Game Window at the next launch"; kill_program; continue; }
    wait_question 3 && fail "$ending: a game was offered after an orderly end"
    kill_program
done

echo "--- a set changed after the kill"
copy_home base changed
sed -i 's/Tile 3,/Kiwi,/' "$data/Game Sets/Zoo.txt"
launch
if wait_window 'Game Window'; then
    wait_question 3 && fail "changed: a game on a changed set was offered"
    sleep 1
    [ -e "$data/game.txt" ] && fail "changed: the game that cannot be resumed stayed"
else
    fail "changed: no Game Window"
fi
kill_program

exit $failed
SESSION
chmod +x "$work/session.sh"

timeout 280 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$work/session.sh" "$program" "$freeze" "$work" 2>&1 \
    | grep -v -e XGetInputFocus -e XDG_RUNTIME_DIR
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
    echo "--- program output"
    cat "$work/program.log"
    exit 1
fi
echo "last-game test passed: resumed after a kill and after a kill at every step of the save; no offer after an orderly end or a changed set"
