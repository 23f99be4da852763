#!/usr/bin/env bash
# How long after a press of "Call" its name is heard, on a real speech set-up: a private
# PulseAudio with a null sink (recorded with parecord) and a private speech-dispatcher with
# espeak-ng, the real program under a private Xvfb, "Call" pressed with xdotool once the
# program's start-up has settled. Prints every launch and the medians over the launches, for the
# first call of a session and for the later ones, and how long after launch the missing-set
# message is heard.
#
#   bench/speech/speech_latency.sh PROGRAM SOUNDSEGMENTS [LAUNCHES]
#   e.g. bench/speech/speech_latency.sh build/bin/marvelo build/tests/soundsegments 5
set -u
program=$(realpath "$1")
export SEGMENTS_TOOL=$(realpath "$2")
launches=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/desktop/private-session.sh"

missing=$(session_missing_tools Xvfb xdotool pulseaudio parecord speech-dispatcher)
if [ -n "$missing" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi

# latencies OUT: for each press, seconds from the press to the start of the first stretch of
# speech that begins after it; "-" when none was heard before the next press.
latencies() {
    awk '$1 == "press" { p[n++] = $2 } $1 == "segment" { s[m++] = $2 }
        END {
            for (i = 0; i < n; i++) {
                next_press = (i + 1 < n) ? p[i + 1] : 1e9; found = "-"
                for (j = 0; j < m; j++) if (s[j] >= p[i] - 0.05 && s[j] < next_press) { found = sprintf("%.3f", s[j] - p[i]); break }
                printf "%s ", found
            }
            print ""
        }' "$1"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

first=()
later=()
fallback=()
for ((launch = 1; launch <= launches; launch++)); do
    session_begin
    session_start_x 1280x1024x24 && session_start_audio || exit 1
    speech_run "$program" 3 "$SESSION/calls.txt" || exit 1
    read -r -a heard <<<"$(latencies "$SESSION/calls.txt")"
    echo "launch $launch: calls heard after ${heard[*]} s ($(grep -c '^segment' "$SESSION/calls.txt") stretches of speech)"
    first+=("${heard[0]}")
    later+=("${heard[@]:1}")

    # A second launch of the same session with a current set whose files are missing.
    printf '#Window1Position 50,50\n#CurrentGameSet Lost Set\n#SoundIsOn True\n#PrintBatchSize 1\n' \
        >"$XDG_CONFIG_HOME/Marvelo/marvelo.txt"
    SPEECH_TAIL=7 speech_run "$program" 0 "$SESSION/fallback.txt" || exit 1
    message=$(awk '$1 == "launch" { l = $2 } $1 == "segment" && !done { printf "%.3f", $2 - l; done = 1 }' "$SESSION/fallback.txt")
    echo "launch $launch: missing-set message heard ${message:--} s after launch"
    fallback+=("${message:--}")
    session_stop
    trap - EXIT
done

numbers() { printf '%s\n' "$@" | grep -v '^-$'; }
echo "median over $launches launches: first call $(numbers "${first[@]}" | median) s," \
    "later calls $(numbers "${later[@]}" | median) s, missing-set message $(numbers "${fallback[@]}" | median) s after launch"
echo "calls without a start of their own (their speech ran on from the call before, or none was heard): $(printf '%s\n' "${first[@]}" "${later[@]}" | grep -c '^-$')"
