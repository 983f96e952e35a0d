#!/usr/bin/env bash
# What the game costs at rest, screen by screen (bench/RestCost.cpp), under Xvfb (no window
# manager): the share of a core its user-interface thread spends over SECONDS on each screen (the
# island signing in and signed in, each activity's first problem, the Air Show's explore), and how
# often the whole process's threads woke meanwhile (the sound device's included), once the
# screen's media has been quiet for SETTLE_SECONDS (its stderr says when each went quiet). SDL's
# audio driver is SDL_AUDIODRIVER when set (pulseaudio, alsa, disk with SDL_DISKAUDIOFILE), else
# the dummy one, whose audio thread keeps a card's pace.
# Exit status 1 when a screen misses the goal. With SHOTS_FOLDER, each measured view is saved there.
# Usage: bash scripts/rest-cost.sh [BUILD_DIR [SECONDS [SETTLE_SECONDS [SHOTS_FOLDER]]]]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-${HARROW_BUILD_DIR:-build}}
cmake --build "$BUILD" -j "${HARROW_JOBS:-2}" --target rest_cost >/dev/null
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/config" "$WORK/data" "$WORK/runtime"
chmod 700 "$WORK/runtime"
# A child who has seen the introduction, for the sign-in to choose: the island then stays.
KID="$WORK/data/Tovane/Harrowmere/Kid00001"
mkdir -p "$KID"
printf '[UserInfo]\r\nName=Ann\r\n' >"$KID/TOVNKID.INI"
printf '[Grow Slides]\r\nNeeds Full Intro=0\r\n' >"$KID/Ann.ini"
SHOTS=${4:-}
if [[ -n $SHOTS ]]; then
    mkdir -p "$SHOTS"
    SHOTS=$(cd "$SHOTS" && pwd)
fi
XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_RUNTIME_DIR="$WORK/runtime" \
    HARROWMERE_DATA= QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$BUILD/bench/rest_cost" "${2:-10}" "${3:-12}" ${SHOTS:+"$SHOTS"}
