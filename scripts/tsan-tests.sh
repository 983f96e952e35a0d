#!/usr/bin/env bash
# Builds the test programs of the threaded parts (the host loop and timers, the command queue and
# asynchronous reads, the sound device, mixer and streaming sounds, the movie players) with
# ThreadSanitizer in a folder of their own and runs them. A race report fails the test that made
# it. The other programs run no threads of ours (platform/qt's threads are Qt's own) and are left
# to the other builds.
#
# Usage: scripts/tsan-tests.sh [build|test]   (without one: both; CI builds beside other tests)
#
#   HARROW_JOBS            build jobs and tests run at once (default: the processor count)
#   HARROW_TSAN_BUILD_DIR  the build folder (default build-tsan)
#   HARROW_DATA_FROM       a build folder of this tree with tests, whose test movies to use
#                          instead of making them again (CI's normal build)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

source "$ROOT/scripts/ccache-env.sh"
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/.ci/tsan.supp}

BUILD=${HARROW_TSAN_BUILD_DIR:-build-tsan}
JOBS=${HARROW_JOBS:-$(nproc)}
suites=(platform framework/core framework/sound framework/movie)
targets=()
for suite in "${suites[@]}"; do targets+=("test_${suite//\//_}"); done

STEP=${1:-all}
if [[ $STEP != test ]]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARROW_TSAN=ON \
        -DHARROW_BUILD_BENCH=OFF -DHARROW_DATA_FROM="${HARROW_DATA_FROM:-}" >/dev/null
    cmake --build "$BUILD" -j "$JOBS" --target "${targets[@]}"
fi
if [[ $STEP == build ]]; then
    exit 0
fi
labels=$(IFS='|'; echo "${suites[*]}")
# SDL's disk driver writes as fast as the disk takes it; slowed down by the sanitizer, its file
# outgrows the test's wait. The normal and AddressSanitizer builds run it.
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" -L "^(${labels})\$" \
    -E '^CMilesSoundDiskTest[.]'
