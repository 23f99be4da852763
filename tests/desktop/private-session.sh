# Sourced by the desktop tests and the speech benchmark: a private desktop inside one temporary
# folder. Everything started here listens on sockets inside that folder and is stopped again by
# session_stop, so nothing reaches the user's own X server, sound server or speech daemon.
#
#   session_begin            make the folder ($SESSION) with its own home and runtime folder
#   session_start_x          an Xvfb server of its own; exports DISPLAY
#   session_start_audio      PulseAudio with one null sink, and speech-dispatcher speaking
#                            through it with espeak-ng; exports PULSE_SERVER and SPEECHD_ADDRESS
#   record_start FILE        records the null sink (16-bit mono, $RECORD_RATE Hz, raw)
#   record_position          seconds recorded so far: the recording's clock, read at a press
#   session_stop             ends what was started, in reverse order; removes the folder

RECORD_RATE=16000
SESSION_PIDS=()

# session_missing_tools TOOL...: prints the tools that are not installed.
session_missing_tools() {
    local missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    echo "${missing[*]}"
}

session_begin() {
    SESSION=$(mktemp -d "${TMPDIR:-/tmp}/marvelo-desktop.XXXXXX")
    export HOME="$SESSION/home" XDG_CONFIG_HOME="$SESSION/home/.config" XDG_RUNTIME_DIR="$SESSION/runtime"
    export XDG_DATA_HOME="$SESSION/home/.local/share" XDG_CACHE_HOME="$SESSION/home/.cache"
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # Nothing of the calling desktop may leak in: no session bus, no other display or sound server.
    unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY PULSE_SERVER SPEECHD_ADDRESS QT_QPA_PLATFORM
    unset QT_SCALE_FACTOR QT_FONT_DPI QT_QPA_PLATFORMTHEME
    trap session_stop EXIT
}

session_stop() {
    local i
    for ((i = ${#SESSION_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${SESSION_PIDS[i]}" 2>/dev/null
    done
    for ((i = ${#SESSION_PIDS[@]} - 1; i >= 0; i--)); do
        wait "${SESSION_PIDS[i]}" 2>/dev/null
    done
    SESSION_PIDS=()
    [ -n "${SESSION:-}" ] && [ -z "${KEEP_SESSION:-}" ] && rm -rf "$SESSION"
    return 0
}

# wait_for_path PATH SECONDS: true once the path exists.
wait_for_path() {
    local tries=$(($2 * 10))
    while [ ! -e "$1" ] && [ $tries -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    [ -e "$1" ]
}

session_start_x() {
    local size=${1:-1280x1024x24}
    # -displayfd picks a free display number itself, so parallel tests never meet.
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp \
        3>"$SESSION/display" >"$SESSION/xvfb.log" 2>&1 &
    SESSION_PIDS+=($!)
    local tries=100
    while [ ! -s "$SESSION/display" ] && [ $tries -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    [ -s "$SESSION/display" ] || { echo "Xvfb did not start: $(cat "$SESSION/xvfb.log")"; return 1; }
    export DISPLAY=":$(head -n 1 "$SESSION/display")"
}

session_start_audio() {
    cat >"$SESSION/pulse.pa" <<EOF
load-module module-native-protocol-unix socket=$SESSION/pulse.sock auth-anonymous=1
load-module module-null-sink sink_name=marvelo_test rate=$RECORD_RATE channels=1
set-default-sink marvelo_test
EOF
    # -n: none of the system's own modules (no hardware, no network, no session bus).
    pulseaudio -n -F "$SESSION/pulse.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disable-shm=yes --log-target=stderr --log-level=error >"$SESSION/pulse.log" 2>&1 &
    SESSION_PIDS+=($!)
    wait_for_path "$SESSION/pulse.sock" 10 || { echo "PulseAudio did not start: $(cat "$SESSION/pulse.log")"; return 1; }
    export PULSE_SERVER="unix:$SESSION/pulse.sock"

    mkdir -p "$SESSION/speechd/modules" "$SESSION/speechd-log"
    cat >"$SESSION/speechd/speechd.conf" <<EOF
CommunicationMethod "unix_socket"
SocketPath "$SESSION/speechd.sock"
LogLevel 2
LogDir "$SESSION/speechd-log"
DefaultVolume 100
AudioOutputMethod "pulse"
DefaultLanguage "en"
EOF
    # SPEECH_MODULES=none: the daemon as it is installed without any synthesiser, with only its
    # stand-in module, which has no voice.
    local modules=()
    if [ "${SPEECH_MODULES:-espeak-ng}" = espeak-ng ]; then
        printf 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n' \
            >>"$SESSION/speechd/speechd.conf"
    else
        mkdir -p "$SESSION/modules"
        ln -s /usr/lib/speech-dispatcher-modules/sd_dummy "$SESSION/modules/sd_dummy"
        modules=(-m "$SESSION/modules")
    fi
    cp /etc/speech-dispatcher/modules/espeak-ng.conf "$SESSION/speechd/modules/" 2>/dev/null \
        || : >"$SESSION/speechd/modules/espeak-ng.conf"
    # -s: in the foreground, so it is ours to stop; -t 0: it stays while clients come and go.
    speech-dispatcher -s -t 0 -C "$SESSION/speechd" "${modules[@]}" -c unix_socket -S "$SESSION/speechd.sock" \
        -P "$SESSION/speechd.pid" >"$SESSION/speechd.out" 2>&1 &
    SESSION_PIDS+=($!)
    wait_for_path "$SESSION/speechd.sock" 15 || { echo "speech-dispatcher did not start: $(cat "$SESSION/speechd.out")"; return 1; }
    export SPEECHD_ADDRESS="unix_socket:$SESSION/speechd.sock"
}

record_start() {
    RECORDING=$1
    parecord --raw --format=s16le --rate=$RECORD_RATE --channels=1 --latency-msec=10 \
        -d marvelo_test.monitor >"$RECORDING" 2>"$SESSION/parecord.log" &
    RECORD_PID=$!
    SESSION_PIDS+=($RECORD_PID)
    wait_for_path "$RECORDING" 5
    # The stream is running once the first samples have arrived.
    local tries=50
    while [ "$(stat -c %s "$RECORDING")" -eq 0 ] && [ $tries -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
}

# The recording grows in real time, a few milliseconds behind the sink: its length at the moment
# of a press is where that press falls in the recording.
record_position() {
    local bytes
    bytes=$(stat -c %s "$RECORDING")
    awk -v b="$bytes" -v r=$RECORD_RATE 'BEGIN { printf "%.3f\n", b / 2 / r }'
}

record_stop() {
    kill "$RECORD_PID" 2>/dev/null
    wait "$RECORD_PID" 2>/dev/null
    return 0
}

# wait_for_window TITLE PID SECONDS: prints the X window id once a window of that title is mapped.
wait_for_window() {
    local tries=$(($3 * 5)) window=""
    while [ $tries -gt 0 ]; do
        window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && { echo "$window"; return 0; }
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.2
        tries=$((tries - 1))
    done
    return 1
}

# wait_until_settled PID SECONDS: waits until the process has used no processor time for half a
# second (its start-up is over), or the time is up.
wait_until_settled() {
    local previous=-1 now quiet=0 tries=$(($2 * 10))
    while [ $tries -gt 0 ]; do
        now=$(awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null) || return 1
        if [ "$now" = "$previous" ]; then
            quiet=$((quiet + 1))
            [ $quiet -ge 5 ] && return 0
        else
            quiet=0
        fi
        previous=$now
        sleep 0.1
        tries=$((tries - 1))
    done
    return 0
}

# speech_run PROGRAM CALLS OUT: starts the program on the private desktop, waits for the Game
# Window and for its start-up to settle, then presses "Call" (Return, the default button) CALLS
# times, 2.5 s apart, and records what is heard. With SETTLE=0 the first press comes as soon as
# the window is there, while the program may still be speaking. OUT receives, in recording
# seconds:
#   launch T        when the program was started
#   window T        when the Game Window was mapped
#   press T         one line per press
#   segment S E     one line per stretch of speech heard
# plus the program's exit status ("status N") after it was quit with its Quit shortcut.
speech_run() {
    local program=$1 calls=$2 out=$3 segments_tool=${SEGMENTS_TOOL:?}
    local recording="$SESSION/recording.raw"
    : >"$out"
    record_start "$recording"
    sleep 0.3
    echo "launch $(record_position)" >>"$out"
    "$program" >"$SESSION/program.log" 2>&1 &
    local pid=$!
    local window
    if ! window=$(wait_for_window "Game Window" "$pid" 30); then
        echo "no Game Window appeared" >&2
        kill "$pid" 2>/dev/null
        record_stop
        return 1
    fi
    echo "window $(record_position)" >>"$out"
    [ "${SETTLE:-1}" = 1 ] && wait_until_settled "$pid" 20
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.3
    local k
    for ((k = 0; k < calls; k++)); do
        [ "$k" -gt 0 ] && sleep 2.5
        echo "press $(record_position)" >>"$out"
        xdotool key --clearmodifiers Return
    done
    # The longest text spoken (the missing-set message) lasts about five seconds.
    sleep "${SPEECH_TAIL:-3}"
    # Speech that began late (a busy machine, a daemon still starting) is heard out before the
    # program is quit, for quitting does not wait for it: up to 15 s more while the recording's
    # last second still holds sound.
    local waited=0 last
    while [ $waited -lt 75 ]; do
        last=$("$segments_tool" "$recording" $RECORD_RATE 0.6 | awk 'END { print $2 }')
        [ -n "$last" ] && awk -v l="$last" -v n="$(record_position)" 'BEGIN { exit !(n - l < 1.0) }' || break
        sleep 0.2
        waited=$((waited + 1))
    done
    xdotool key --clearmodifiers ctrl+q
    local tries=50
    while kill -0 "$pid" 2>/dev/null && [ $tries -gt 0 ]; do
        sleep 0.2
        tries=$((tries - 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        echo "status killed" >>"$out"
    else
        wait "$pid"
        echo "status $?" >>"$out"
    fi
    record_stop
    "$segments_tool" "$recording" $RECORD_RATE 0.6 | sed 's/^/segment /' >>"$out"
}
