#!/usr/bin/env bash
# Times the game's start to its first paint and its peak RSS then, beside the reference (an
# empty Qt window linked with the same libraries, bench/StartupReference.cpp), under Xvfb and
# headless (Qt's offscreen platform). The programs start in turns, $HARROW_STARTS rounds
# (default 7) after one warm-up round, so that a machine's load falls on each alike; the medians
# and the ratios game / reference are printed. Under Xvfb a second reference covers the screen
# as the game's window does (its backing store is then the game's size): "covering", and
# headless too ("headless covering"). A third one covers the screen and links FFmpeg as well
# ("with FFmpeg"): the game as it is while its logo plays.
# The first paint's RSS is not the whole story: under Xvfb each program is also held for
# $HARROW_PEAK_SECONDS (default 25) seconds, in turns again, $HARROW_PEAK_STARTS rounds (default
# 3). Its peak RSS over that time, the logo's movie included, is set beside the reference with
# FFmpeg, alone and with the RSS of the movie decoder (the child process that holds FFmpeg while
# the logo plays) added; its RSS at the end, the game at rest on the island after the logo,
# beside the covering reference linked with exactly what the game links at start.
# HARROW_CPUS (e.g. 0-5) pins every start to those processors; HARROW_GAME names another build
# of the game to time (to set two builds side by side).
# Usage: bash scripts/startup.sh [BUILD_DIR]   (builds harrowmere, sample_data and the reference)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${HARROW_BUILD_DIR:-build}}
STARTS=${HARROW_STARTS:-7}
PEAK_SECONDS=${HARROW_PEAK_SECONDS:-25}
PEAK_STARTS=${HARROW_PEAK_STARTS:-3}
cmake --build "$BUILD" -j "${HARROW_JOBS:-2}" --target harrowmere sample_data startup_reference \
    startup_reference_movie >/dev/null

GAME=${HARROW_GAME:-$BUILD/apps/harrowmere/harrowmere}
REF="$BUILD/bench/startup_reference"
REF_MOVIE="$BUILD/bench/startup_reference_movie"
PIN=()
if [[ -n "${HARROW_CPUS:-}" ]]; then
    PIN=(taskset -c "$HARROW_CPUS")
fi
WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
    if [[ -n "$XVFB_PID" ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# One start: prints "<seconds> <MB>" from the program's first-paint line.
start_once() {
    HOME="$WORK/home" HARROW_FIRST_PAINT=exit "${PIN[@]}" "$@" 2>&1 >/dev/null |
        sed -n 's/^first paint: \([0-9.]*\) s, peak RSS: \([0-9.]*\) MB$/\1 \2/p' | head -n 1
}

# One start held for $PEAK_SECONDS: prints "<peak MB> <resident MB> <with children MB>" then,
# nothing when the program did not last that long. The game decodes its movies in a child
# process (the movie decoder): "with children" is the largest sum of the program's RSS and its
# children's, sampled every tenth of a second (and never less than the program's own peak).
peak_once() {
    HOME="$WORK/home" "${PIN[@]}" "$@" >/dev/null 2>&1 &
    local pid=$! process sum together=0 end=$((SECONDS + PEAK_SECONDS))
    while ((SECONDS < end)); do
        sum=0
        for process in "$pid" $(pgrep -P "$pid" || true); do
            # A process gone, or a zombie without an RSS line, counts 0.
            sum=$((sum + $(awk '/^VmRSS:/ { kb = $2 } END { print kb + 0 }' \
                "/proc/$process/status" 2>/dev/null || echo 0)))
        done
        if ((sum > together)); then
            together=$sum
        fi
        sleep 0.1
    done
    if [[ -r "/proc/$pid/status" ]]; then
        awk -v together="$together" '/^VmHWM:/ { peak = $2 } /^VmRSS:/ { now = $2 }
            END { if (together < peak) together = peak
                  printf "%.1f %.1f %.1f\n", peak * 1024 / 1e6, now * 1024 / 1e6,
                      together * 1024 / 1e6 }' "/proc/$pid/status" || true
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# As rounds, for the programs held $PEAK_SECONDS: one line "<peak MB> <resident MB> <with
# children MB>" of medians per command.
peak_rounds() {
    local count=$# i round
    local -a results
    for ((i = 1; i <= count; ++i)); do
        results[i]=""
    done
    for ((round = 0; round < PEAK_STARTS; ++round)); do
        for ((i = 1; i <= count; ++i)); do
            # shellcheck disable=SC2086
            results[i]+="$(peak_once ${!i})"$'\n'
        done
    done
    for ((i = 1; i <= count; ++i)); do
        echo "$(awk 'NF { print $1 }' <<<"${results[i]}" | median)" \
            "$(awk 'NF { print $2 }' <<<"${results[i]}" | median)" \
            "$(awk 'NF { print $3 }' <<<"${results[i]}" | median)"
    done
}

# "<what> <game MB> <reference MB>"
report_memory() {
    awk -v w="$1" -v g="$2" -v r="$3" 'BEGIN {
        printf "%s: %.1f MB, reference %.1f MB, x%.2f\n", w, g, r, g / r }'
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "nan"; exit 1 } print v[int((NR + 1) / 2)] }'
}

# Starts each command (one argument each, split on spaces) in turns; prints one line
# "<seconds> <MB>" of medians per command, in their order.
rounds() {
    local count=$# i round
    local -a results
    for ((i = 1; i <= count; ++i)); do
        # shellcheck disable=SC2086
        start_once ${!i} >/dev/null # warm-up: file caches, the first run's folders
        results[i]=""
    done
    for ((round = 0; round < STARTS; ++round)); do
        for ((i = 1; i <= count; ++i)); do
            # shellcheck disable=SC2086
            results[i]+="$(start_once ${!i})"$'\n'
        done
    done
    for ((i = 1; i <= count; ++i)); do
        echo "$(awk 'NF { print $1 }' <<<"${results[i]}" | median)" \
            "$(awk 'NF { print $2 }' <<<"${results[i]}" | median)"
    done
}

report() {
    local where=$1 game=$2 ref=$3
    read -r gt gm <<<"$game"
    read -r rt rm <<<"$ref"
    awk -v w="$where" -v gt="$gt" -v gm="$gm" -v rt="$rt" -v rm="$rm" 'BEGIN {
        printf "%-17s first paint %.3f s, reference %.3f s, x%.2f; peak RSS %.1f MB, reference %.1f MB, x%.2f\n",
            w, gt, rt, gt / rt, gm, rm, gm / rm }'
}

mkdir -p "$WORK/home"
if command -v Xvfb >/dev/null; then
    DISPLAY_NUMBER=$((90 + RANDOM % 400))
    Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
    export DISPLAY=":$DISPLAY_NUMBER"
    mapfile -t lines < <(QT_QPA_PLATFORM=xcb rounds "$GAME" "$REF" "$REF --cover" \
        "$REF_MOVIE --cover")
    report Xvfb "${lines[0]}" "${lines[1]}"
    report covering "${lines[0]}" "${lines[2]}"
    report "with FFmpeg" "${lines[0]}" "${lines[3]}"
    mapfile -t held < <(QT_QPA_PLATFORM=xcb peak_rounds "$GAME" "$REF --cover" \
        "$REF_MOVIE --cover")
    read -r game_peak game_rest game_together <<<"${held[0]}"
    read -r _ ref_rest <<<"${held[1]}"
    read -r movie_peak _ <<<"${held[2]}"
    report_memory "peak RSS over ${PEAK_SECONDS} s, with FFmpeg" "$game_peak" "$movie_peak"
    # With the movie decoder's RSS added: what the logo costs the machine, an upper bound (the
    # shared libraries both processes map are counted twice).
    report_memory "peak RSS over ${PEAK_SECONDS} s with the movie decoder, with FFmpeg" \
        "$game_together" "$movie_peak"
    report_memory "RSS at ${PEAK_SECONDS} s (at rest), covering" "$game_rest" "$ref_rest"
fi
mapfile -t lines < <(QT_QPA_PLATFORM=offscreen rounds "$GAME" "$REF" "$REF --cover" \
    "$REF_MOVIE --cover")
report headless "${lines[0]}" "${lines[1]}"
report "headless covering" "${lines[0]}" "${lines[2]}"
report "headless FFmpeg" "${lines[0]}" "${lines[3]}"
