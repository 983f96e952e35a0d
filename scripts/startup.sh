#!/usr/bin/env bash
# Times the game's start to its first paint and its peak RSS then, beside the reference (an
# empty Qt window linked with the same libraries, bench/StartupReference.cpp), under Xvfb and
# headless (Qt's offscreen platform). The programs start in turns, $HARROW_STARTS rounds
# (default 7) after one warm-up round, so that a machine's load falls on each alike; the medians
# and the ratios game / reference are printed. Under Xvfb a second reference covers the screen
# as the game's window does (its backing store is then the game's size): "covering", and
# headless too ("headless covering").
# The first paint's RSS is not the whole story: the peak RSS over the first $HARROW_PEAK_SECONDS
# (default 25) seconds, the logo's movie included, is measured too, game and reference again
# in turns, $HARROW_PEAK_STARTS rounds (default 3).
# HARROW_CPUS (e.g. 0-5) pins every start to those processors.
# Usage: bash scripts/startup.sh [BUILD_DIR]   (builds harrowmere, sample_data and the reference)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${HARROW_BUILD_DIR:-build}}
STARTS=${HARROW_STARTS:-7}
PEAK_SECONDS=${HARROW_PEAK_SECONDS:-25}
PEAK_STARTS=${HARROW_PEAK_STARTS:-3}
cmake --build "$BUILD" -j "${HARROW_JOBS:-2}" --target harrowmere sample_data startup_reference \
    >/dev/null

GAME="$BUILD/apps/harrowmere/harrowmere"
REF="$BUILD/bench/startup_reference"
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

# One start held for $PEAK_SECONDS: prints its peak RSS in MB then.
peak_once() {
    HOME="$WORK/home" "${PIN[@]}" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$PEAK_SECONDS"
    awk '/^VmHWM:/ { printf "%.1f\n", $2 * 1024 / 1e6 }' "/proc/$pid/status" 2>/dev/null || echo 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# As rounds, for the peak over the first seconds: one median in MB per command.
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
        awk 'NF { print $1 }' <<<"${results[i]}" | median
    done
}

report_peak() {
    awk -v w="$1" -v g="$2" -v r="$3" -v s="$PEAK_SECONDS" 'BEGIN {
        printf "%-17s peak RSS over %d s %.1f MB, reference %.1f MB, x%.2f\n", w, s, g, r, g / r }'
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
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
    mapfile -t lines < <(QT_QPA_PLATFORM=xcb rounds "$GAME" "$REF" "$REF --cover")
    report Xvfb "${lines[0]}" "${lines[1]}"
    report covering "${lines[0]}" "${lines[2]}"
    mapfile -t peaks < <(QT_QPA_PLATFORM=xcb peak_rounds "$GAME" "$REF --cover")
    report_peak covering "${peaks[0]}" "${peaks[1]}"
fi
mapfile -t lines < <(QT_QPA_PLATFORM=offscreen rounds "$GAME" "$REF" "$REF --cover")
report headless "${lines[0]}" "${lines[1]}"
report "headless covering" "${lines[0]}" "${lines[2]}"
