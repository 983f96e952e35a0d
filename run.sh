#!/usr/bin/env bash
# Installs what is missing (not what only the tests need), builds the three programs (the game,
# register, tovanedxsetup) and the sample data, and starts the game.
# Usage: ./run.sh [--data DIR]   (without it: $HARROWMERE_DATA, else the sample data)
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/deps.sh

ROOT=$(pwd)
source "$ROOT/scripts/ccache-env.sh"

BUILD=${HARROW_BUILD_DIR:-build}
JOBS=${HARROW_JOBS:-$(nproc)}

# Once configured, the build itself configures again when a CMake file changed. A folder this
# script configures leaves the tests and benchmarks out, whose packages it does not install;
# ./test.sh turns them on in the same folder.
if [[ ! -f "$BUILD/build.ninja" ]]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROW_BUILD_TESTS=OFF \
        -DHARROW_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target harrowmere register tovanedxsetup sample_data \
    sample_register_data
exec "$BUILD/apps/harrowmere/harrowmere" "$@"
