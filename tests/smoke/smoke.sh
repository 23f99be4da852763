#!/usr/bin/env bash
# Starts the real program under Xvfb, with a window manager, the way users start it and end it:
#   quit      a first-time user quits with the real Quit shortcut: the data folder and preferences
#   signals   SIGTERM, SIGHUP, SIGINT, and two SIGTERMs at once, end it the normal way: the
#             window position moved during the run is saved and the program exits with status 0
#   fifo      a FIFO as "marvelo.txt", as the current set's names file and as another set's
#             picture: the Game Window still appears, "Get Game Set" still answers
#   instances a second launch brings the minimised first one to the front and exits at once,
#             writing nothing; after the first was killed, its stale lock lets a launch start
set -u
program=$1
for tool in xvfb-run Xvfb xdotool xprop openbox; do
    if ! command -v "$tool" >/dev/null; then
        echo "xvfb-run, Xvfb, xdotool, xprop and openbox are needed (scripts/dev.sh installs them)"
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

# A user of one's own: a fresh home with a private runtime folder.
use_home() {
    export HOME="$work/$1" XDG_CONFIG_HOME="$work/$1/.config" XDG_RUNTIME_DIR="$work/$1/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    data="$XDG_CONFIG_HOME/Marvelo"
}

launch() {
    "$program" >>"$work/program.log" 2>&1 &
    pid=$!
}

# Waits up to 20 s for the launched program's window with the given title; sets window.
wait_window() {
    window=""
    for _ in $(seq 1 100); do
        window=$(xdotool search --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# Waits up to 10 s for the launched program to end; sets status.
wait_end() {
    for _ in $(seq 1 50); do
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

# The shortcut goes to the focused window; a window manager that has only just started may not
# have given the focus yet, so the key is pressed again if the program is still running.
quit_with_shortcut() {
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$window" 2>/dev/null
        sleep 0.3
        xdotool key --clearmodifiers ctrl+q
        for _ in $(seq 1 15); do
            kill -0 "$pid" 2>/dev/null || break 2
            sleep 0.2
        done
    done
    wait_end || fail "$1: the program did not quit"
    [ "$status" = 0 ] || fail "$1: exit status $status"
}

preference() { sed -n "s/^#$1 //p" "$data/marvelo.txt" 2>/dev/null; }

# Every file under the data folder with its size and time of change.
snapshot() { (cd "$data" && find . -printf '%p %s %T@\n' | sort); }

echo "--- quit"
use_home quit
launch
if wait_window 'Game Window'; then
    quit_with_shortcut quit
    for file in "Default Adult.txt" "Default Adult.jpg" "Default Child.txt" "Default Child.jpg"; do
        [ -s "$data/Game Sets/$file" ] || fail "quit: missing $file"
    done
    for picture in "Default Adult.jpg" "Default Child.jpg"; do
        size=$(identify -format '%wx%h' "$data/Game Sets/$picture" 2>/dev/null)
        [ "$size" = "1600x600" ] || fail "quit: $picture is $size, not 1600x600"
    done
    expected=$(printf '#Window1Position 50,50\n#CurrentGameSet Default Adult\n#SoundIsOn True\n#PrintBatchSize 1\n')
    [ "$(cat "$data/marvelo.txt" 2>/dev/null)" = "$expected" ] || fail "quit: preferences were: $(cat "$data/marvelo.txt")"
    [ "$(tail -c 1 "$data/marvelo.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "quit: no final line end"
    [ -e "$data/.marvelo.lock" ] && fail "quit: the lock file stayed"
else
    fail "quit: no Game Window appeared"
fi

for signals in TERM HUP INT "TERM TERM"; do
    echo "--- signal $signals"
    use_home "signal-${signals// /-}"
    mkdir -p "$data"
    printf '#Window1Position 100,120\n#CurrentGameSet Default Child\n#SoundIsOn False\n#PrintBatchSize 20\n' >"$data/marvelo.txt"
    launch
    if ! wait_window 'Game Window'; then
        fail "$signals: no Game Window appeared"
        kill -9 "$pid" 2>/dev/null
        continue
    fi
    # A change made during the run: the window moved to top 300, left 400.
    xdotool windowmove --sync "$window" 400 300 2>/dev/null
    sleep 0.5
    for signal in $signals; do kill -s "$signal" "$pid"; done
    wait_end || fail "$signals: the program did not end"
    [ "$status" = 0 ] || fail "$signals: exit status $status"
    position=$(preference Window1Position)
    top=${position%,*}
    left=${position#*,}
    if [ -z "$position" ] || [ $((top < 290 || top > 340 || left < 390 || left > 420)) = 1 ]; then
        fail "$signals: the moved window was saved at $position, not near 300,400"
    fi
    [ "$(preference CurrentGameSet)" = "Default Child" ] || fail "$signals: set $(preference CurrentGameSet)"
    [ "$(preference SoundIsOn)" = "False" ] || fail "$signals: sound $(preference SoundIsOn)"
    [ "$(preference PrintBatchSize)" = "20" ] || fail "$signals: batch size $(preference PrintBatchSize)"
    [ "$(wc -l <"$data/marvelo.txt")" = 4 ] || fail "$signals: preferences cut short"
done

echo "--- fifo"
use_home fifo
mkdir -p "$data"
mkfifo "$data/marvelo.txt"
launch
if wait_window 'Game Window'; then
    quit_with_shortcut "fifo preferences"
    [ -f "$data/marvelo.txt" ] && [ "$(preference CurrentGameSet)" = "Default Adult" ] \
        || fail "fifo: a FIFO in place of the preferences was not replaced by them"
else
    fail "fifo: no Game Window appeared with a FIFO as marvelo.txt"
    kill -9 "$pid" 2>/dev/null
fi
sets="$data/Game Sets"
cp "$sets/Default Child.jpg" "$sets/Zoo.jpg"
mkfifo "$sets/Zoo.txt"
mkfifo "$work/pipe"
ln -s "$work/pipe" "$sets/Pipe.jpg"
cp "$sets/Default Child.txt" "$sets/Pipe.txt"
printf '#Window1Position 50,50\n#CurrentGameSet Zoo\n#SoundIsOn False\n#PrintBatchSize 1\n' >"$data/marvelo.txt"
launch
if wait_window 'Game Window'; then
    height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x//p')
    # "Get Game Set", 650,420 130 by 20 on the board, below the menu bar.
    xdotool mousemove --window "$window" 715 $((height - 600 + 430)) click 1
    game_window=$window
    if wait_window 'Game Sets'; then
        window=$game_window
        quit_with_shortcut "fifo sets"
        [ "$(preference CurrentGameSet)" = "Default Adult" ] || fail "fifo: set $(preference CurrentGameSet)"
    else
        fail "fifo: Get Game Set did not answer"
        kill -9 "$pid" 2>/dev/null
    fi
else
    fail "fifo: no Game Window appeared with a FIFO as the current set's names file"
    kill -9 "$pid" 2>/dev/null
fi

echo "--- two instances"
use_home instances
launch
first=$pid
if wait_window 'Game Window'; then
    first_window=$window
    xdotool windowminimize --sync "$first_window" 2>/dev/null
    before=$(snapshot)
    start=$(date +%s%N)
    launch
    wait_end
    elapsed=$((($(date +%s%N) - start) / 1000000))
    echo "second launch ended after $elapsed ms with status $status"
    [ "$status" = 0 ] || fail "instances: second launch exit status $status"
    [ "$elapsed" -le 2000 ] || fail "instances: second launch took $elapsed ms"
    sleep 0.5
    xprop -id "$first_window" WM_STATE | grep -q 'window state: Normal' || fail "instances: still minimised"
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$first_window" ] || fail "instances: the Game Window is not active"
    [ "$(snapshot)" = "$before" ] || fail "instances: the second launch changed the data folder"
    # A crash leaves the lock behind: the next launch must start all the same.
    kill -9 "$first"
    wait "$first" 2>/dev/null
    [ -e "$data/.marvelo.lock" ] || fail "instances: no lock file was left by the killed program"
    launch
    if wait_window 'Game Window'; then
        quit_with_shortcut "after a crash"
        [ -f "$data/marvelo.txt" ] || fail "instances: no preferences written after a crash"
    else
        fail "instances: no Game Window after the first was killed"
        kill -9 "$pid" 2>/dev/null
    fi
else
    fail "instances: no Game Window appeared"
    kill -9 "$first" 2>/dev/null
fi

exit $failed
SESSION
chmod +x "$work/session.sh"

timeout 200 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$work/session.sh" "$program" "$work" 2>&1 \
    | grep -v -e XGetInputFocus -e XDG_RUNTIME_DIR
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
    echo "--- program output"
    cat "$work/program.log"
    exit 1
fi
echo "smoke test passed"
