#!/usr/bin/env bash
# Real speech: the real program on a private desktop (Xvfb) with a private PulseAudio, whose null
# sink is recorded with parecord, and a private speech-dispatcher speaking with espeak-ng. "Call"
# is pressed with xdotool; the stretches of sound in the recording are what the players heard.
#
#   speech.sh PROGRAM SOUNDSEGMENTS
set -u
program=$1
export SEGMENTS_TOOL=$2
source "$(dirname "$0")/private-session.sh"

missing=$(session_missing_tools Xvfb xdotool pulseaudio parecord speech-dispatcher)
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
show() {
    echo "--- $1"
    cat "$1"
}
# The stretches of sound of a run, one "start end" a line.
segments() { awk '$1 == "segment" { print $2, $3 }' "$1"; }
presses() { awk '$1 == "press" { print $2 }' "$1"; }
status_of() { awk '$1 == "status" { print $2 }' "$1"; }
write_preferences() {
    mkdir -p "$XDG_CONFIG_HOME/Marvelo"
    printf '#Window1Position 50,50\n#CurrentGameSet %s\n#SoundIsOn True\n#PrintBatchSize 1\n' "$1" \
        >"$XDG_CONFIG_HOME/Marvelo/marvelo.txt"
}
# Seconds from the first sound to the last.
span() { segments "$1" | awk 'NR == 1 { s = $1 } { e = $2 } END { printf "%.2f\n", e - s }'; }

session_begin
session_start_x && session_start_audio || exit 1

# Three calls once start-up has settled: three names heard, each after its own press and before
# the next one, the first as promptly as the others.
calls="$SESSION/calls.txt"
speech_run "$program" 3 "$calls" || fail "the three-call run did not complete"
mapfile -t pressed < <(presses "$calls")
mapfile -t heard < <(segments "$calls")
[ "$(status_of "$calls")" = 0 ] || fail "the program ended with status $(status_of "$calls")"
if [ ${#heard[@]} -ne 3 ] || [ ${#pressed[@]} -ne 3 ]; then
    fail "three calls gave ${#heard[@]} stretches of speech"
else
    for k in 0 1 2; do
        read -r start end <<<"${heard[k]}"
        next=$([ $k -lt 2 ] && echo "${pressed[k + 1]}" || echo 1e9)
        awk -v s="$start" -v p="${pressed[k]}" -v n="$next" 'BEGIN { exit !(s >= p - 0.05 && s < n) }' \
            || fail "call $((k + 1)), pressed at ${pressed[k]} s, was not heard before the next press (speech at $start s)"
        awk -v s="$start" -v e="$end" 'BEGIN { exit !(e - s >= 0.2) }' || fail "call $((k + 1)) lasted only $start-$end s"
    done
    read -r start _ <<<"${heard[0]}"
    awk -v s="$start" -v p="${pressed[0]}" 'BEGIN { exit !(s - p <= 1.0) }' \
        || fail "the first call was heard $(awk -v s="$start" -v p="${pressed[0]}" 'BEGIN { print s - p }') s after its press"
fi
[ $failed -eq 0 ] || { show "$calls"; show "$SESSION/program.log"; }

# A current set whose files are missing: the message is spoken without a press. Then the same
# with "Call" pressed at once, while the message is still to come or being spoken: the message
# is heard whole and the name after it.
write_preferences "Lost Set"
message="$SESSION/message.txt"
SPEECH_TAIL=9 speech_run "$program" 0 "$message" || fail "the missing-set run did not complete"
message_span=$(span "$message")
awk -v s="$message_span" 'BEGIN { exit !(s >= 3.0) }' || { fail "the missing-set message lasted $message_span s"; show "$message"; }
grep -q '^#CurrentGameSet Default Adult$' "$XDG_CONFIG_HOME/Marvelo/marvelo.txt" \
    || fail "the missing set was not replaced by Default Adult"

write_preferences "Lost Set"
queued="$SESSION/queued.txt"
SETTLE=0 SPEECH_TAIL=10 speech_run "$program" 1 "$queued" || fail "the queued run did not complete"
queued_span=$(span "$queued")
awk -v q="$queued_span" -v m="$message_span" 'BEGIN { exit !(q >= m + 0.25) }' \
    || { fail "with a call pressed at once, speech lasted $queued_span s against $message_span s for the message alone"; show "$queued"; }

session_stop
trap - EXIT

# A speech-dispatcher without any synthesiser: one line on standard error says what to install,
# and the game goes on.
session_begin
SPEECH_MODULES=none
session_start_x && session_start_audio || exit 1
silent="$SESSION/silent.txt"
speech_run "$program" 1 "$silent" || fail "the run without a synthesiser did not complete"
[ "$(status_of "$silent")" = 0 ] || fail "without a synthesiser the program ended with status $(status_of "$silent")"
lines=$(grep -c 'cannot be spoken aloud' "$SESSION/program.log")
[ "$lines" = 1 ] || { fail "without a synthesiser, $lines lines about speech on standard error"; show "$SESSION/program.log"; }
grep 'cannot be spoken aloud' "$SESSION/program.log" | grep -q 'install' || fail "the line does not say what to install"

if [ $failed -ne 0 ]; then
    exit 1
fi
echo "speech test passed: calls heard at $(for k in 0 1 2; do
    read -r s _ <<<"${heard[k]}"
    awk -v s="$s" -v p="${pressed[k]}" 'BEGIN { printf "%.2f ", s - p }'
done)s after their presses; missing-set message $message_span s, with a queued call $queued_span s"
