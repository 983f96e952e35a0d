#!/usr/bin/env bash
# Runs every test program of a build folder once as a whole, its tests in shuffled order, and
# fails when any program fails. CTest runs each test in a process of its own, which hides a test
# that passes only after (or only before) another; one shuffled process per program finds it.
# The seed is printed so a failing order can be repeated: HARROW_SHUFFLE_SEED=<seed>.
# Usage: scripts/shuffled-tests.sh BUILD_DIR
set -euo pipefail
BUILD=${1:?build folder}
SEED=${HARROW_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
JOBS=${HARROW_JOBS:-$(nproc)}

mapfile -t programs < <(find "$BUILD/tests" -type f -name 'test_*' -perm -u+x | sort)
echo "shuffled: ${#programs[@]} test programs, seed $SEED"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run() {
    local program=$1 log
    log="$logs/$(basename "$program").log"
    if ! "$program" --gtest_shuffle --gtest_random_seed="$SEED" --gtest_brief=1 >"$log" 2>&1; then
        echo "shuffled: $(basename "$program") FAILED with seed $SEED"
        cat "$log"
        return 1
    fi
}
export -f run
export logs SEED

status=0
printf '%s\n' "${programs[@]}" | xargs -P "$JOBS" -I{} bash -c 'run "$@"' _ {} || status=1
if ((status == 0)); then
    echo "shuffled: every program passed with seed $SEED"
fi
exit "$status"
