#!/usr/bin/env bash
# How long after a press of "Call" a recorded name is heard, on a private PulseAudio with a null
# sink (recorded with parecord) and the real program under a private Xvfb: a set whose 24 tiles
# all have a recording (an espeak-ng word, trimmed and levelled as "Keep" stores it), "Call"
# pressed with xdotool once start-up has settled. Prints every launch and the medians over the
# launches, for the first call of a session and for the later ones.
#
#   bench/voice/voice_latency.sh PROGRAM SOUNDSEGMENTS VOICECOMPARE [LAUNCHES]
#   e.g. bench/voice/voice_latency.sh build/bin/marvelo build/tests/soundsegments build/tests/voicecompare 5
set -u
program=$(realpath "$1")
export SEGMENTS_TOOL=$(realpath "$2")
compare_tool=$(realpath "$3")
launches=${4:-5}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/desktop/private-session.sh"

missing=$(session_missing_tools Xvfb xdotool convert pulseaudio parecord espeak-ng speech-dispatcher)
if [ -n "$missing" ]; then
    echo "missing: $missing (scripts/dev.sh test installs them)"
    exit 77
fi

# latencies OUT: for each press, seconds from the press to the first stretch of sound that
# begins after it; "-" when none was heard before the next press.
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
for ((launch = 1; launch <= launches; launch++)); do
    session_begin
    session_start_x 1280x1024x24 && session_start_audio || exit 1
    sets="$XDG_CONFIG_HOME/Marvelo/Game Sets"
    mkdir -p "$sets/Zoo.voices"
    convert -size 1600x600 xc:orange -quality 90 "$sets/Zoo.jpg"
    echo "Ant,Bee,Cat,Dog,Eel,Fox,Gnu,Hen,Ibis,Jay,Kiwi,Lark,Mole,Newt,Owl,Pig,Quail,Rat,Seal,Toad,Urchin,Vole,Wolf,Yak" \
        >"$sets/Zoo.txt"
    espeak-ng -v en -s 150 -w "$SESSION/word.wav" "Elephant"
    "$compare_tool" keep "$SESSION/word.wav" "$SESSION/kept.wav" || exit 1
    for tile in $(seq 1 24); do
        cp "$SESSION/kept.wav" "$sets/Zoo.voices/tile-$(printf %02d "$tile").wav"
    done
    printf '#Window1Position 50,50\n#CurrentGameSet Zoo\n#SoundIsOn True\n#PrintBatchSize 1\n' \
        >"$XDG_CONFIG_HOME/Marvelo/marvelo.txt"
    speech_run "$program" 4 "$SESSION/calls.txt" || exit 1
    read -r -a heard <<<"$(latencies "$SESSION/calls.txt")"
    echo "launch $launch: recordings heard after ${heard[*]} s ($(grep -c '^segment' "$SESSION/calls.txt") stretches of sound)"
    first+=("${heard[0]}")
    later+=("${heard[@]:1}")
    session_stop
    trap - EXIT
done

numbers() { printf '%s\n' "$@" | grep -v '^-$'; }
echo "median over $launches launches: first call $(numbers "${first[@]}" | median) s, later calls $(numbers "${later[@]}" | median) s"
echo "calls not heard: $(printf '%s\n' "${first[@]}" "${later[@]}" | grep -c '^-$')"
