#!/usr/bin/env bash
# Times the game's start to its first paint and its peak RSS then, beside the reference (an
# empty Qt window linked with the same libraries, bench/StartupReference.cpp), under Xvfb and
# headless (Qt's offscreen platform). Each program is started $HARROW_STARTS times (default 7)
# after one warm-up start; the medians and the ratios game / reference are printed.
# Usage: bash scripts/startup.sh [BUILD_DIR]   (builds harrowmere, sample_data and the reference)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${HARROW_BUILD_DIR:-build}}
STARTS=${HARROW_STARTS:-7}
cmake --build "$BUILD" -j "${HARROW_JOBS:-2}" --target harrowmere sample_data startup_reference \
    >/dev/null

GAME="$BUILD/apps/harrowmere/harrowmere"
REF="$BUILD/bench/startup_reference"
WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
    if [[ -n "$XVFB_PID" ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# One start: prints "<seconds> <MB>" from the program's first-paint line.
start_once() {
    HOME="$WORK/home" HARROW_FIRST_PAINT=exit "$@" 2>&1 >/dev/null |
        sed -n 's/^first paint: \([0-9.]*\) s, peak RSS: \([0-9.]*\) MB$/\1 \2/p' | head -n 1
}

# The medians of the starts: "<seconds> <MB>".
medians() {
    local results=()
    start_once "$@" >/dev/null # warm-up: file caches, the first run's folders
    for _ in $(seq "$STARTS"); do
        results+=("$(start_once "$@")")
    done
    local t m
    t=$(printf '%s\n' "${results[@]}" | awk '{ print $1 }' | sort -g | awk '{ v[NR] = $1 }
        END { print v[int((NR + 1) / 2)] }')
    m=$(printf '%s\n' "${results[@]}" | awk '{ print $2 }' | sort -g | awk '{ v[NR] = $1 }
        END { print v[int((NR + 1) / 2)] }')
    echo "$t $m"
}

report() {
    local where=$1 game=$2 ref=$3
    read -r gt gm <<<"$game"
    read -r rt rm <<<"$ref"
    awk -v w="$where" -v gt="$gt" -v gm="$gm" -v rt="$rt" -v rm="$rm" 'BEGIN {
        printf "%-9s first paint %.3f s, reference %.3f s, x%.2f; peak RSS %.1f MB, reference %.1f MB, x%.2f\n",
            w, gt, rt, gt / rt, gm, rm, gm / rm }'
}

mkdir -p "$WORK/home"
if command -v Xvfb >/dev/null; then
    DISPLAY_NUMBER=$((90 + RANDOM % 400))
    Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    sleep 1
    export DISPLAY=":$DISPLAY_NUMBER"
    report Xvfb "$(QT_QPA_PLATFORM=xcb medians "$GAME")" "$(QT_QPA_PLATFORM=xcb medians "$REF")"
fi
report headless "$(QT_QPA_PLATFORM=offscreen medians "$GAME")" \
    "$(QT_QPA_PLATFORM=offscreen medians "$REF")"
