#!/usr/bin/env bash
# Calling at a set pace with real speech: the real program on a private desktop with a private
# PulseAudio and speech-dispatcher (see speech.sh). A game of nineteen calls is resumed (the kept
# game a launch offers) and the twentieth made by hand, which also wakes the speech daemon; then
# "Call Every 10 Seconds" is chosen with a right-click on "Call": the four calls that follow come
# by themselves, ten seconds apart and each once the name before it has been heard; Space pauses
# them for 15 s and lets them go on; after the 24th they stop, and the audience view shows no
# countdown any more.
#
#   pace.sh PROGRAM SOUNDSEGMENTS
set -u
program=$1
segments_tool=$2
source "$(dirname "$0")/private-session.sh"

missing=$(session_missing_tools Xvfb xdotool pulseaudio parecord speech-dispatcher convert import)
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] || missing="$missing speech-dispatcher-espeak-ng"
if [ -n "${missing// /}" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

session_begin
session_start_x 1280x1024x24 && session_start_audio || exit 1
data="$XDG_CONFIG_HOME/Marvelo"
mkdir -p "$data/Game Sets"
printf '#Window1Position 40,60\n#CurrentGameSet Default Adult\n#SoundIsOn True\n#PrintBatchSize 1\n' \
    >"$data/marvelo.txt"
# A game of nineteen calls as the program keeps it, on a set of its own: the set's fingerprint is
# the SHA-256 of each file's length, a colon and its bytes, picture then names.
convert -size 1600x600 xc:'#4080c0' -quality 90 "$data/Game Sets/Zoo.jpg"
printf 'Lion,Tiger,Zebra,Giraffe,Hippo,Rhino,Camel,Llama,Panda,Koala,Otter,Beaver,Moose,Bison,Eagle,Parrot,Penguin,Turtle,Lizard,Shark,Whale,Dolphin,Seal,Walrus\n' \
    >"$data/Game Sets/Zoo.txt"
fingerprint=$(for file in "$data/Game Sets/Zoo.jpg" "$data/Game Sets/Zoo.txt"; do
    printf '%d:' "$(stat -c %s "$file")"
    cat "$file"
done | sha256sum | cut -d ' ' -f 1)
printf '#MarveloGame 1\n#Set Zoo\n#Fingerprint %s\n#Order %s\n#Calls 19\n#Shown 18\n#Review False\n#Named 0\n' \
    "$fingerprint" "$(seq -s , 23 -1 0)" >"$data/game.txt"

events="$SESSION/events.txt"
: >"$events"
record_start "$SESSION/recording.raw"
"$program" >"$SESSION/program.log" 2>&1 &
pid=$!
SESSION_PIDS+=($pid)
window=$(wait_for_window "Game Window" "$pid" 30) || { echo "FAIL: no Game Window"; cat "$SESSION/program.log"; exit 1; }
wait_until_settled "$pid" 20
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
menu_bar=$((HEIGHT - 600))

# The kept game is offered: Return resumes it.
box=$(wait_for_window Marvelo "$pid" 20) || { echo "FAIL: the kept game was not offered"; cat "$SESSION/program.log"; exit 1; }
xdotool windowfocus --sync "$box" 2>/dev/null
sleep 0.3
xdotool key --clearmodifiers Return
sleep 0.7
xdotool windowfocus --sync "$window" 2>/dev/null
# The twentieth call, by hand: the daemon's first words come late, and the pace is measured after.
xdotool key --clearmodifiers Return
sleep 5
echo "paced $(record_position)" >>"$events"
# A right-click on "Call" (325,420 in the layout, 130 by 20), then the first pace of its menu.
xdotool mousemove --window "$window" 390 $((menu_bar + 430)) click 3
sleep 0.7
xdotool key --clearmodifiers Down Return
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null
# Two calls come by themselves; then Space holds the next one for 15 s and lets it come.
sleep 21
echo "pause $(record_position)" >>"$events"
xdotool key --clearmodifiers space
sleep 15
echo "resume $(record_position)" >>"$events"
xdotool key --clearmodifiers space
# The 23rd call comes within the seconds that were left, the 24th ten seconds later; then nothing.
sleep 24
echo "end $(record_position)" >>"$events"
# The audience view: no countdown once the game is over (its place: the top left corner).
xdotool key --clearmodifiers F11
sleep 1.5
import -window root "$SESSION/view.png"
countdown=$(convert "$SESSION/view.png" -crop 220x40+25+25 +repage -format '%[fx:maxima.r*255]' info: 2>/dev/null)
xdotool key --clearmodifiers Escape
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
record_stop

"$segments_tool" "$SESSION/recording.raw" $RECORD_RATE 0.6 | sed 's/^/segment /' >>"$events"
event() { awk -v e="$1" '$1 == e { print $2 }' "$events"; }
paced=$(event paced) pause=$(event pause) resume=$(event resume) end=$(event end)
mapfile -t after < <(awk -v t="$paced" '$1 == "segment" && $2 > t { print $2, $3 }' "$events")

heard=$(awk '$1 == "segment"' "$events" | wc -l)
[ "$heard" -eq 5 ] || fail "$heard names were heard in all, not 5: a resumed game says nothing of its past calls"
# Calls 21 to 24: at least ten seconds apart, each after the name before it had ended.
if [ ${#after[@]} -ne 4 ]; then
    fail "${#after[@]} names were heard after the pace was chosen, not 4"
else
    previous_end=$paced previous_start=$paced
    for k in 0 1 2 3; do
        read -r start end <<<"${after[k]}"
        awk -v s="$start" -v pe="$previous_end" 'BEGIN { exit !(s >= pe) }' \
            || fail "call $((21 + k)) was heard at $start s, before the name before it ended at $previous_end s"
        awk -v s="$start" -v ps="$previous_start" 'BEGIN { exit !(s - ps >= 9.5) }' \
            || fail "call $((21 + k)) came $(awk -v s="$start" -v ps="$previous_start" 'BEGIN { print s - ps }') s after the one before"
        previous_end=$end previous_start=$start
    done
    # Nothing while paused, and the last call after the resume.
    for k in 0 1 2 3; do
        read -r start _ <<<"${after[k]}"
        awk -v s="$start" -v p="$pause" -v r="$resume" 'BEGIN { exit !(s > p && s < r) }' \
            && fail "a call was heard at $start s, while paused ($pause to $resume s)"
    done
    read -r start _ <<<"${after[2]}"
    awk -v s="$start" -v r="$resume" 'BEGIN { exit !(s > r && s < r + 10) }' \
        || fail "the 23rd call ($start s) did not come within ten seconds of the resume ($resume s)"
fi
[ "${countdown:-255}" -lt 100 ] || fail "the audience view still shows a countdown after the 24th call"

if [ $failed -ne 0 ]; then
    cat "$events"
    echo "--- program output"
    cat "$SESSION/program.log"
    exit 1
fi
echo "pace test passed: names heard at $(awk '$1 == "segment" { printf "%s ", $2 }' "$events")s; paused $pause-$resume s"
