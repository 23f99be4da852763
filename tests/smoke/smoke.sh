#!/usr/bin/env bash
# Starts the real program under Xvfb with a fresh home, as a first-time user would, and quits
# it with the real Quit shortcut. Checks the data folder it made and the preferences it wrote.
set -u
program=$1
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null || ! command -v Xvfb >/dev/null; then
    echo "xvfb-run, Xvfb and xdotool are needed (scripts/dev.sh installs them)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

cat >"$work/session.sh" <<'SESSION'
#!/usr/bin/env bash
set -u
"$1" >"$2/program.log" 2>&1 &
pid=$!
# Bounded waits: the window must appear within 20 s, the program must end within 10 s of Quit.
window=""
for _ in $(seq 1 100); do
    window=$(xdotool search --name '^Game Window$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if [ -z "$window" ]; then
    echo "FAIL: no Game Window appeared"
    kill "$pid" 2>/dev/null
    exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the program did not quit"
    kill -9 "$pid"
    exit 1
fi
wait "$pid"
status=$?
echo "exit status $status"
exit "$status"
SESSION
chmod +x "$work/session.sh"

timeout 60 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$work/session.sh" "$program" "$work" 2>&1 \
    | grep -v -e XGetInputFocus -e XDG_RUNTIME_DIR
status=${PIPESTATUS[0]}
failed=0
fail() { echo "FAIL: $*"; failed=1; }

[ "$status" -eq 0 ] || fail "session ended with status $status"
sets="$XDG_CONFIG_HOME/Marvelo/Game Sets"
for file in "Default Adult.txt" "Default Adult.jpg" "Default Child.txt" "Default Child.jpg"; do
    [ -s "$sets/$file" ] || fail "missing $file"
done
for picture in "Default Adult.jpg" "Default Child.jpg"; do
    size=$(identify -format '%wx%h' "$sets/$picture" 2>/dev/null)
    [ "$size" = "1600x600" ] || fail "$picture is $size, not 1600x600"
done
expected=$(printf '#Window1Position 50,50\n#CurrentGameSet Default Adult\n#SoundIsOn True\n#PrintBatchSize 1\n')
actual=$(cat "$XDG_CONFIG_HOME/Marvelo/marvelo.txt" 2>/dev/null)
[ "$actual" = "$expected" ] || fail "preferences were: $actual"
[ "$(tail -c 1 "$XDG_CONFIG_HOME/Marvelo/marvelo.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "no final line end"
if [ $failed -ne 0 ]; then
    echo "--- program output"; cat "$work/program.log"
    exit 1
fi
echo "smoke test passed"
