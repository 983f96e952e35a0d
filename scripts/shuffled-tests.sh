#!/usr/bin/env bash
# Runs every test program of a build folder once as a whole, its tests in shuffled order, and
# fails when any program fails. CTest runs each test in a process of its own, which hides a test
# that passes only after (or only before) another; one shuffled process per program finds it.
# The seed is printed so a failing order can be repeated: HARROW_SHUFFLE_SEED=<seed>. A program
# still running after HARROW_PROGRAM_TIMEOUT seconds (default 1800) is stopped and fails, so a
# hang cannot hold CI to its limit. HARROW_SHUFFLE_SKIP names programs to leave out
# (blank-separated), for a caller that runs them otherwise.
# Usage: scripts/shuffled-tests.sh BUILD_DIR
set -euo pipefail
BUILD=${1:?build folder}
SEED=${HARROW_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
JOBS=${HARROW_JOBS:-$(nproc)}
LIMIT=${HARROW_PROGRAM_TIMEOUT:-1800}

skip=" ${HARROW_SHUFFLE_SKIP:-} "
mapfile -t programs < <(find "$BUILD/tests" -type f -name 'test_*' -perm -u+x | sort |
    while read -r program; do
        [[ $skip == *" $(basename "$program") "* ]] || echo "$program"
    done)
echo "shuffled: ${#programs[@]} test programs, seed $SEED"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run() {
    local program=$1 log
    log="$logs/$(basename "$program").log"
    local status=0
    timeout -k 10 "$LIMIT" "$program" --gtest_shuffle --gtest_random_seed="$SEED" --gtest_brief=1 \
        >"$log" 2>&1 || status=$?
    if ((status == 0)); then
        return 0
    elif ((status == 124)); then
        echo "shuffled: $(basename "$program") FAILED: still running after $LIMIT s (seed $SEED)"
    else
        echo "shuffled: $(basename "$program") FAILED with seed $SEED"
    fi
    cat "$log"
    return 1
}
export -f run
export logs SEED LIMIT

status=0
printf '%s\n' "${programs[@]}" | xargs -P "$JOBS" -I{} bash -c 'run "$@"' _ {} || status=1
if ((status == 0)); then
    echo "shuffled: every program passed with seed $SEED"
fi
exit "$status"
