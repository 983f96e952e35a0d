#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest, headless.
# Usage: ./test.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

bash scripts/deps.sh

# A clean clone elsewhere on the same machine reuses the compiler cache.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy

BUILD=${HARROW_BUILD_DIR:-build}
JOBS=${HARROW_JOBS:-$(nproc)}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"
