#!/usr/bin/env bash
# Recorded names in the real program, on a private desktop (Xvfb) with a private PulseAudio whose
# default input is a microphone made from the monitor of a null sink: the test says a word into
# that sink (espeak-ng into a WAV file, played with paplay) and records the program's own output
# (parecord on another null sink). Everything is driven with xdotool: the Game Maintenance window
# from the menu, a tile's name recorded with Space and kept with Return, played from the tile's
# menu, kept through a rename; "Call" in the Game Window, where a recorded tile plays its recording
# at once and the others are spoken; the bad cases; the tile deleted, the set deleted.
#
#   voice.sh PROGRAM SOUNDSEGMENTS VOICECOMPARE
set -u
program=$1
segments_tool=$2
compare_tool=$3
source "$(dirname "$0")/private-session.sh"

missing=$(session_missing_tools Xvfb xdotool import convert pulseaudio pactl parecord paplay espeak-ng speech-dispatcher)
if [ -n "${missing// /}" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
note() { echo "$*" | tee -a "$SESSION/notes.txt"; }

session_begin
session_start_x 1280x1024x24 && session_start_audio || exit 1
sets="$XDG_CONFIG_HOME/Marvelo/Game Sets"
voices="$sets/Zoo.voices"

# --- the microphone: a null sink the test speaks into, its monitor remapped into a source of its
# own (Qt 6.4 offers no monitor as an input) and made the default input
pactl load-module module-null-sink sink_name=mic_feed rate=22050 channels=1 >/dev/null || exit 1
microphone_plug() {
    REMAP=$(pactl load-module module-remap-source source_name=microphone master=mic_feed.monitor) || return 1
    pactl set-default-source microphone
}
microphone_unplug() { pactl unload-module "$REMAP"; }
microphone_plug || { echo "no remapped microphone: $(pactl list short modules)"; exit 1; }
# A null sink hands its sound on in blocks of up to two seconds unless someone asks for less:
# a listener with a short latency keeps the microphone as prompt as a real one.
parecord --raw --latency-msec=10 -d mic_feed.monitor >/dev/null 2>&1 &
SESSION_PIDS+=($!)

word="$SESSION/word.wav"
espeak-ng -v en -s 150 -w "$word" "Elephant" || exit 1

# --- a set of 24 tiles, each one colour, so that a screenshot tells which tile is shown
mkdir -p "$sets"
rows=()
for row in 0 1 2; do
    tiles=()
    for column in 0 1 2 3 4 5 6 7; do
        tiles+=("xc:hsl($(((row * 8 + column) * 15)),100%,45%)")
    done
    convert -size 200x200 "${tiles[@]}" +append "$SESSION/row$row.png"
    rows+=("$SESSION/row$row.png")
done
convert "${rows[@]}" -append -quality 95 "$sets/Zoo.jpg"
names="Ant,Bee,Cat,Dog,Eel,Fox,Gnu,Hen,Ibis,Jay,Kiwi,Lark,Mole,Newt,Owl,Pig,Quail,Rat,Seal,Toad,Urchin,Vole,Wolf,Yak"
echo "$names" >"$sets/Zoo.txt"
printf '#Window1Position 40,60\n#CurrentGameSet Zoo\n#SoundIsOn True\n#PrintBatchSize 1\n' \
    >"$XDG_CONFIG_HOME/Marvelo/marvelo.txt"

heard="$SESSION/heard.raw"
record_start "$heard"

"$program" >"$SESSION/program.log" 2>&1 &
pid=$!
SESSION_PIDS+=($pid)
game=$(wait_for_window "Game Window" "$pid" 30) || { echo "FAIL: no Game Window"; cat "$SESSION/program.log"; exit 1; }
wait_until_settled "$pid" 20

# content_origin WINDOW CONTENT_HEIGHT: CX, CY of the window's content (below its menu bar).
content_origin() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    CX=$X
    CY=$((Y + HEIGHT - $2))
}
# click X Y [BUTTON] [REPEAT]: in the content whose origin content_origin found last.
click() {
    local x=$((CX + $1)) y=$((CY + $2))
    # --sync waits for the pointer to move, and for a long time when it is there already.
    eval "$(xdotool getmouselocation --shell)"
    [ "$X,$Y" = "$x,$y" ] || xdotool mousemove --sync "$x" "$y"
    xdotool click --repeat "${4:-1}" "${3:-1}"
    sleep 0.3
}
tile_x() { echo $((21 + 95 * ($1 % 8) + 46)); }
tile_y() { echo $((21 + 111 * ($1 / 8) + 46)); }
# Red pixels in a rectangle of the screen: the Record Name window's problem messages are red.
red_pixels() {
    convert "$1" -crop "$4x$5+$2+$3" +repage txt:- \
        | awk -F'[(,)]' 'NR > 1 && $3 > 200 && $4 < 90 && $5 < 90 { n++ } END { print n + 0 }'
}
names_field() { head -n 1 "$sets/Zoo.txt" | cut -d, -f"$(($1 + 1))"; }

# --- Game Maintenance window, from the menu bar by keyboard, with the set Zoo loaded
xdotool windowfocus --sync "$game"
xdotool key alt
sleep 0.3
xdotool key Right Right Right Down Return
maintenance=$(wait_for_window "Game Maintenance" "$pid" 10) || { echo "FAIL: no Game Maintenance window"; exit 1; }
sleep 0.5
content_origin "$maintenance" 600
click 715 398
manager=$(wait_for_window "Game Sets" "$pid" 10) || { echo "FAIL: no set manager"; exit 1; }
sleep 0.3
content_origin "$manager" 243
click 70 28 1 2
sleep 0.5
content_origin "$maintenance" 600

# answer_ok: the question box in front is answered with OK, the button before the default Cancel.
answer_ok() {
    local box
    box=$(wait_for_window Marvelo "$pid" 5) || return 1
    xdotool windowfocus --sync "$box"
    sleep 0.2
    xdotool key shift+Tab space
    sleep 0.5
}

# open_recorder TILE: right-click the tile, first item of its menu; prints the window id.
open_recorder() {
    click "$(tile_x "$1")" "$(tile_y "$1")" 3
    xdotool key Down Return
    local window
    window=$(wait_for_window "Record Name" "$pid" 10) || return 1
    xdotool windowfocus --sync "$window"
    sleep 0.2
    echo "$window"
}
# The Record Name window's status text, as a screenshot: red when it tells of a problem.
status_is_red() {
    local window=$1 shot=$2
    import -window root "$shot"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$(red_pixels "$shot" $((X + 135)) $((Y + 52)) 275 66)" -gt 30 ]
}

# --- a name recorded through the window: Space, the word, Space, Return
recorder=$(open_recorder 4) || { echo "FAIL: no Record Name window"; cat "$SESSION/program.log"; exit 1; }
xdotool key space
sleep 0.6
paplay -d mic_feed "$word"
sleep 0.5
xdotool key space
sleep 0.5
import -window root "$SESSION/recorded.png"
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^Record Name$' >/dev/null 2>&1 && fail "Return did not keep the recording"
stored="$voices/tile-05.wav"
if [ ! -f "$stored" ]; then
    fail "nothing was stored for the tile"
else
    # Kept aside: what the calls below must sound like, after the set is gone.
    cp "$stored" "$SESSION/kept.wav"
    read -r _ seconds _ before _ after _ sound _ level <<<"$("$compare_tool" describe "$stored")"
    read -r _ _ _ _ _ _ _ word_sound _ word_level <<<"$("$compare_tool" describe "$word")"
    likeness=$("$compare_tool" match "$stored" "$word")
    note "stored: $seconds s, of which the word $sound s (said: $word_sound s at $word_level dB), quiet before" \
        "$before s and after $after s, level $level dB, likeness to the word said $likeness"
    awk -v b="$before" -v a="$after" 'BEGIN { exit !(b <= 0.1 && a <= 0.2) }' || fail "the recording was not trimmed"
    awk -v l="$level" 'BEGIN { exit !(l >= -20 && l <= -16) }' || fail "the recording was not levelled ($level dB)"
    awk -v s="$sound" -v w="$word_sound" 'BEGIN { exit !(s >= w - 0.1 && s <= w + 0.1) }' \
        || fail "the word in the recording lasts $sound s, the word said $word_sound s"
    awk -v c="$likeness" 'BEGIN { exit !(c >= 0.85) }' || fail "the recording is not the word said (likeness $likeness)"
fi

# --- played from the tile's menu: heard at once in the program's output
click "$(tile_x 4)" "$(tile_y 4)" 3
xdotool key Down Down
played_at=$(record_position)
xdotool key Return
sleep 2

# --- renamed, the tile keeps its recording
before_rename=$(md5sum <"$stored")
click "$(tile_x 4)" "$(tile_y 4)"
click 399 465
xdotool key ctrl+a
xdotool type --delay 50 Elk
click 399 505
[ "$(names_field 4)" = Elk ] || fail "the tile was not renamed: $(head -n 1 "$sets/Zoo.txt")"
[ "$(md5sum <"$stored" 2>/dev/null)" = "$before_rename" ] || fail "the renamed tile lost its recording"

# --- calls in the Game Window: every other tile has the recording (copied, as a host may copy a
# folder in), the others are spoken. Which tile a call showed is read from the large picture's
# colour; presses go on until both kinds have been called.
for tile in 0 2 6 8 10 12 14 16 18 20 22; do
    cp "$stored" "$voices/tile-$(printf %02d $((tile + 1))).wav"
done
content_origin "$game" 600
game_x=$CX game_y=$CY
xdotool windowraise "$game"
xdotool windowfocus --sync "$game"
sleep 0.3
calls="$SESSION/calls.txt"
: >"$calls"
recorded_calls=0 spoken_calls=0
for ((k = 0; k < 10 && (recorded_calls == 0 || spoken_calls == 0); k++)); do
    [ "$k" -gt 0 ] && sleep 2.3
    press=$(record_position)
    xdotool key Return
    sleep 0.4
    import -window root "$SESSION/call.png"
    hue=$(convert "$SESSION/call.png" -crop "1x1+$((game_x + 121))+$((game_y + 479))" -format '%[fx:hue*360]' info:)
    tile=$(awk -v h="$hue" 'BEGIN { printf "%d", (int(h / 15 + 0.5)) % 24 }')
    if [ $((tile % 2)) -eq 0 ]; then recorded_calls=$((recorded_calls + 1)); else spoken_calls=$((spoken_calls + 1)); fi
    echo "$press $tile" >>"$calls"
done
[ "$recorded_calls" -gt 0 ] && [ "$spoken_calls" -gt 0 ] || fail "the calls did not reach both kinds of tile: $(tr '\n' ' ' <"$calls")"
sleep 2.3
xdotool windowraise "$maintenance"
content_origin "$maintenance" 600

# --- what goes wrong is told in the window, and nothing is stored
bad_case() {
    local what=$1 expected_line=$2
    local window
    window=$(open_recorder 7) || { fail "$what: no Record Name window"; return; }
    case $what in
    silent)
        xdotool key space
        sleep 1.5
        xdotool key space
        ;;
    "no microphone")
        microphone_unplug
        sleep 0.5
        xdotool key space
        ;;
    "microphone lost")
        xdotool key space
        sleep 0.8
        microphone_unplug
        ;;
    "microphone held back")
        pactl suspend-source microphone 1
        xdotool key space
        ;;
    esac
    local shot="$SESSION/${what// /-}.png"
    local tries=60
    until status_is_red "$window" "$shot" || [ $tries -eq 0 ]; do
        sleep 0.2
        tries=$((tries - 1))
    done
    status_is_red "$window" "$shot" || fail "$what: no message in the Record Name window"
    if [ -n "$expected_line" ]; then
        grep -q "$expected_line" "$SESSION/program.log" || fail "$what: standard error does not say \"$expected_line\""
    fi
    xdotool key Return
    sleep 0.3
    [ -e "$voices/tile-08.wav" ] && fail "$what: a recording was stored"
    xdotool key Escape
    sleep 0.5
    xdotool search --onlyvisible --name '^Record Name$' >/dev/null 2>&1 && fail "$what: Escape did not close the window"
    case $what in
    "no microphone" | "microphone lost") microphone_plug ;;
    "microphone held back") pactl suspend-source microphone 0 ;;
    esac
    sleep 0.3
}
bad_case silent ""
bad_case "no microphone" "offers no sound input"
bad_case "microphone lost" "went away or fell silent"
bad_case "microphone held back" "refused to start or did not answer"
kill -0 "$pid" 2>/dev/null || fail "the program ended during the bad cases"

# --- the tile deleted: its recording goes; then the set deleted: all of them go
cp "$stored" "$voices/tile-10.wav"
click "$(tile_x 4)" "$(tile_y 4)"
import -window root "$SESSION/tile-selected.png"
click 399 398
import -window root "$SESSION/delete-question.png"
answer_ok || fail "no question before deleting the tile"
[ -z "$(names_field 4)" ] || fail "the tile was not deleted"
[ -e "$stored" ] && fail "the deleted tile kept its recording"
[ -e "$voices/tile-10.wav" ] || fail "deleting one tile took another tile's recording"

content_origin "$maintenance" 600
click 715 398
manager=$(wait_for_window "Game Sets" "$pid" 10) || fail "no set manager"
content_origin "$manager" 243
click 70 28
click 184 213
answer_ok || fail "no question before deleting the set"
[ -e "$sets/Zoo.jpg" ] && fail "the set was not deleted"
[ -e "$voices" ] && fail "the set's recordings stayed: $(ls "$voices")"

xdotool windowfocus --sync "$game"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
    fail "the program did not quit"
    kill -9 "$pid"
else
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
fi
record_stop

# What was heard after "Play Recording": the first stretch of sound after the press.
read -r start end <<<"$("$segments_tool" "$heard" $RECORD_RATE 0.3 | awk -v p="$played_at" '$1 >= p - 0.05 { print; exit }')"
if [ -z "${start:-}" ]; then
    fail "Play Recording was not heard"
else
    delay=$(awk -v s="$start" -v p="$played_at" 'BEGIN { printf "%.3f", s - p }')
    heard_likeness=$("$compare_tool" match "raw:$heard:$RECORD_RATE:$start:$end" "$word")
    note "Play Recording heard $delay s after the key, for $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }') s, likeness to the word $heard_likeness"
    awk -v c="$heard_likeness" 'BEGIN { exit !(c >= 0.85) }' || fail "what was heard is not the recording"
    awk -v d="$delay" 'BEGIN { exit !(d <= 0.3) }' || fail "the recording was heard only $delay s after the key"
fi

# Each call: the first stretch of sound after its press. A recorded tile is heard at once and is
# the recording; the others are the name spoken by speech-dispatcher, which is not.
"$segments_tool" "$heard" $RECORD_RATE 0.3 >"$SESSION/segments.txt"
recorded_delays=()
while read -r press tile; do
    read -r start end <<<"$(awk -v p="$press" '$1 >= p - 0.05 { print; exit }' "$SESSION/segments.txt")"
    if [ -z "${start:-}" ] || awk -v s="$start" -v p="$press" 'BEGIN { exit !(s > p + 2.0) }'; then
        fail "the call of tile $tile at $press s was not heard"
        continue
    fi
    delay=$(awk -v s="$start" -v p="$press" 'BEGIN { printf "%.3f", s - p }')
    likeness=$("$compare_tool" match "raw:$heard:$RECORD_RATE:$start:$end" "$SESSION/kept.wav")
    if [ $((tile % 2)) -eq 0 ]; then
        note "call of recorded tile $tile: heard $delay s after the press, likeness to the recording $likeness"
        recorded_delays+=("$delay")
        awk -v c="$likeness" 'BEGIN { exit !(c >= 0.85) }' || fail "the call of tile $tile did not play its recording"
        awk -v d="$delay" 'BEGIN { exit !(d <= 0.15) }' || fail "the recording of tile $tile was heard $delay s after the press"
    else
        note "call of spoken tile $tile: heard $delay s after the press, likeness to the recording $likeness"
        awk -v c="$likeness" 'BEGIN { exit !(c < 0.8) }' || fail "the call of tile $tile, which has no recording, sounded like one"
    fi
    start=""
done <"$calls"

if [ $failed -ne 0 ]; then
    echo "--- program output"
    cat "$SESSION/program.log"
    [ -n "${MARVELO_SCREENSHOTS:-}" ] && mkdir -p "$MARVELO_SCREENSHOTS" && cp "$SESSION"/*.png "$MARVELO_SCREENSHOTS"/
    exit 1
fi
[ -n "${MARVELO_SCREENSHOTS:-}" ] && mkdir -p "$MARVELO_SCREENSHOTS" && cp "$SESSION"/*.png "$MARVELO_SCREENSHOTS"/
echo "voice test passed"
