#!/bin/bash
# The live recording pipeline measured side by side with ffmpeg's x11grab on the same private
# X server, both pinned to two cores, in one run:
#   CPU seconds per recorded second and missed slots, on a moving 1080p screen and on a still
#   one; stop to file closed; MB per minute.
# Other modes: `memory` (RSS at 1 and 10 minutes), `kill` (kill -9 at 15 s: the last packet),
# `export` (a 10-minute audio export).
#
# Usage: bench/recorder_live.sh BUILD_DIR [live|memory|kill|export] [SECONDS]
set -euo pipefail
BUILD=${1:?build folder}
MODE=${2:-live}
SECONDS_RECORDED=${3:-60}
DRIVER="$BUILD/bin/lumzo-record-driver"
WORK=$(mktemp -d /tmp/lumzo-recbench-XXXXXX)
PIDS=()
cleanup() { for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$WORK"; }
trap cleanup EXIT

exec 3> "$WORK/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$WORK/display")"

moving() {
    # A moving picture over the whole screen, not pinned: it is the screen, not the recorder.
    ffplay -v error -noborder -left 0 -top 0 -f lavfi "testsrc2=s=1920x1080:r=60" >/dev/null 2>&1 &
    MOVING=$!
    PIDS+=($MOVING)
    sleep 2
}

cpu_of() { # "user sys maxrss" from /usr/bin/time into CPU seconds
    awk '{ printf "%.2f", $1 + $2 }' "$1"
}

ours() { # name seconds
    /usr/bin/time -o "$WORK/$1.time" -f "%U %S %M" taskset -c 0,1 "$DRIVER" --display "$DISPLAY" \
        --out "$WORK/$1.mov" --seconds "$2" --threads 2 > "$WORK/$1.json" 2>/dev/null
    tail -1 "$WORK/$1.json"
}

theirs() { # name seconds
    /usr/bin/time -o "$WORK/$1.time" -f "%U %S %M" taskset -c 0,1 ffmpeg -nostdin -y -f x11grab -framerate 60 \
        -video_size 1920x1080 -i "$DISPLAY" -t "$2" -c:v libx264 -preset ultrafast "$WORK/$1.mkv" \
        > "$WORK/$1.log" 2>&1 || true
    local packets
    packets=$(ffprobe -v error -select_streams v -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$WORK/$1.mkv")
    echo "frames $packets of $((60 * $2)) slots (missed $((60 * $2 - packets)))"
}

case "$MODE" in
live)
    moving
    echo "== moving 1920x1080 at 60 fps, ${SECONDS_RECORDED} s, two cores"
    echo "ours:   $(ours moving "$SECONDS_RECORDED")"
    echo "ours:   CPU s per recorded s $(echo "$(cpu_of "$WORK/moving.time") / $SECONDS_RECORDED" | bc -l | cut -c1-5), max RSS $(awk '{print $3}' "$WORK/moving.time") kB, $(du -m "$WORK/moving.mov" | cut -f1) MB"
    drops=$(theirs moving-ff "$SECONDS_RECORDED")
    echo "ffmpeg: CPU s per recorded s $(echo "$(cpu_of "$WORK/moving-ff.time") / $SECONDS_RECORDED" | bc -l | cut -c1-5), $drops, $(du -m "$WORK/moving-ff.mkv" | cut -f1) MB"
    kill "$MOVING"; sleep 1
    echo "== still screen, ${SECONDS_RECORDED} s, two cores"
    echo "ours:   $(ours still "$SECONDS_RECORDED")"
    echo "ours:   CPU s $(cpu_of "$WORK/still.time")"
    drops=$(theirs still-ff "$SECONDS_RECORDED")
    echo "ffmpeg: CPU s $(cpu_of "$WORK/still-ff.time"), $drops"
    ;;
memory)
    moving
    "$DRIVER" --display "$DISPLAY" --out "$WORK/long.mov" --seconds 610 --threads 2 > "$WORK/long.json" 2>/dev/null &
    REC=$!
    sleep 60; echo "RSS at 1 min:  $(grep VmRSS /proc/$REC/status)"
    sleep 540; echo "RSS at 10 min: $(grep VmRSS /proc/$REC/status)"
    wait $REC; tail -1 "$WORK/long.json"
    ;;
kill)
    moving
    "$DRIVER" --display "$DISPLAY" --out "$WORK/killed.mov" --seconds 60 > /dev/null 2>&1 &
    REC=$!
    sleep 15; kill -9 $REC; wait $REC 2>/dev/null || true
    echo "last video packet: $(ffprobe -v error -select_streams v -show_entries packet=pts_time -of csv=p=0 "$WORK/killed.mov" | tail -1) s"
    ;;
export)
    ffmpeg -v error -f lavfi -i "testsrc2=s=64x64:r=1" -f lavfi -i "sine=frequency=440" -t 600 \
        -c:v libx264 -c:a aac -movflags frag_keyframe+empty_moov "$WORK/ten.mov"
    "$DRIVER" --export "$WORK/ten.mov" --out "$WORK/ten.m4a"
    ffprobe -v error -show_entries stream=codec_name,duration -of compact "$WORK/ten.m4a"
    ;;
esac
