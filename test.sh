#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest, headless; then runs every
# test program once whole in shuffled order, so a test that leans on what an earlier test left
# behind fails here and not some day in another order.
# Usage: ./test.sh [extra ctest arguments]
# HARROW_BUILD_DIR picks the build folder, HARROW_CMAKE_ARGS adds configure options (the
# sanitizer build), HARROW_SHUFFLE_SEED repeats a shuffled run with the seed it printed, and
# HARROW_CTEST=0 leaves CTest out (the shuffled run alone still runs every test), and
# HARROW_SHUFFLED=0 the shuffled run (CI runs it itself beside another build).
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

bash scripts/deps.sh --all

source "$ROOT/scripts/ccache-env.sh"
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy

BUILD=${HARROW_BUILD_DIR:-build}
JOBS=${HARROW_JOBS:-$(nproc)}
read -r -a CMAKE_ARGS <<<"${HARROW_CMAKE_ARGS:-}"

# The configure writes the library link graph (one file, no per-target ones) for the layer
# check, which runs before anything is built. The tests and benchmarks are turned on here: a
# folder ./run.sh configured first has them off.
mkdir -p "$BUILD"
printf 'set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\nset(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n' \
    >"$BUILD/CMakeGraphVizOptions.cmake"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROW_BUILD_TESTS=ON \
    -DHARROW_BUILD_BENCH=ON "${CMAKE_ARGS[@]}" \
    --graphviz="$BUILD/links.dot" >/dev/null
bash scripts/check-layers.sh --graph "$BUILD/links.dot"
cmake --build "$BUILD" -j "$JOBS"
if [[ ${HARROW_CTEST:-1} != 0 ]]; then
    ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" "$@"
fi
if [[ ${HARROW_SHUFFLED:-1} != 0 ]]; then
    bash scripts/shuffled-tests.sh "$BUILD"
fi
