#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for a fixed number of inputs, or for a fixed time. Skipped (exit 0) when clang or its
# fuzzer runtime is missing. Fails when a target finds a fault.
#
#   HARROW_JOBS            build jobs, and targets run at once (default: the processor count)
#   HARROW_FUZZ_RUNS       inputs per target (default 20000), within at most
#                          HARROW_FUZZ_SMOKE_SECONDS each (default 90: the targets that build
#                          folders on disk for each input are slow on a busy machine)
#   HARROW_FUZZ_SECONDS    run each target this long instead of a number of inputs
#   HARROW_FUZZ_TARGETS    only these targets (names without "fuzz_", blank-separated)
#   HARROW_FUZZ_BUILD_DIR  the build folder (default build-fuzz); one configured with
#                          HARROW_FUZZ on already is used as it is
#
# The seeds in fuzz/corpus/<target> are read only; fuzz/<target>.dict is its dictionary and
# fuzz/<target>.args holds flags of its own; what libFuzzer adds goes to the build folder
# (<build>/corpus/<target>), so a run never leaves new files in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

if ! bash scripts/has-libfuzzer.sh; then
    echo "fuzz: clang's libFuzzer runtime is not installed; skipped"
    exit 0
fi
if ! ls fuzz/*Fuzz.cpp >/dev/null 2>&1; then
    echo "fuzz: no fuzz targets yet"
    exit 0
fi

source "$ROOT/scripts/ccache-env.sh"
BUILD=${HARROW_FUZZ_BUILD_DIR:-build-fuzz}
RUNS=${HARROW_FUZZ_RUNS:-20000}
SECONDS_EACH=${HARROW_FUZZ_SECONDS:-}
SMOKE_SECONDS=${HARROW_FUZZ_SMOKE_SECONDS:-90}
JOBS=${HARROW_JOBS:-$(nproc)}
# What system libraries keep for the life of the process (fontconfig's caches) is no leak of ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$ROOT/.ci/lsan.supp:print_suppressions=0}

# A folder configured for fuzzing already is built as it is: CI's sanitizer build, which has
# its tests beside the targets, made them with its own.
if ! grep -qs '^HARROW_FUZZ:BOOL=ON$' "$BUILD/CMakeCache.txt"; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DHARROW_FUZZ=ON \
        -DHARROW_BUILD_TESTS=OFF -DHARROW_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$BUILD" -j "$JOBS" --target fuzz_targets

BUILD=$(cd "$BUILD" && pwd)
logs="$BUILD/fuzz-logs"
mkdir -p "$logs"

# Runs one target; its last lines go to the log, and its status is the target's.
run_target() {
    local target=$1
    local name
    name=$(basename "$target")
    local short=${name#fuzz_}
    local work="$BUILD/corpus/$short"
    mkdir -p "$work"
    local args=(-seed=1 -max_len=4096 -print_final_stats=1)
    if [[ -n "$SECONDS_EACH" ]]; then
        args+=(-max_total_time="$SECONDS_EACH")
    else
        args+=(-runs="$RUNS" -max_total_time="$SMOKE_SECONDS")
    fi
    args+=("$work")
    if [[ -f "fuzz/$short.dict" ]]; then args+=(-dict="fuzz/$short.dict"); fi
    # A target's own flags (a longer -max_len for inputs that are bigger by nature) come last and
    # win.
    if [[ -f "fuzz/$short.args" ]]; then
        local extra
        read -r -a extra <"fuzz/$short.args"
        args+=("${extra[@]}")
    fi
    if [[ -d "fuzz/corpus/$short" ]]; then args+=("fuzz/corpus/$short"); fi
    # A crash leaves its input in the log folder, not in the source tree.
    "$target" "${args[@]}" -artifact_prefix="$logs/$short-" >"$logs/$short.log" 2>&1
}

targets=()
for target in "$BUILD"/fuzz/fuzz_*; do
    [[ -x "$target" ]] || continue
    name=$(basename "$target")
    if [[ -n "${HARROW_FUZZ_TARGETS:-}" && " $HARROW_FUZZ_TARGETS " != *" ${name#fuzz_} "* ]]; then
        continue
    fi
    targets+=("$target")
done

failed=0
pids=()
names=()
report() {
    local i=$1 status=$2
    local short=${names[$i]}
    local log="$logs/$short.log"
    local runs
    runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -n 1)
    if [[ $status -eq 0 ]]; then
        echo "fuzz: $short: ${runs:-?} inputs, clean"
    else
        echo "fuzz: $short: FAILED (status $status); its log:"
        tail -n 80 "$log"
        failed=1
    fi
}

# At most JOBS targets at a time.
next=0
while ((next < ${#targets[@]} || ${#pids[@]} > 0)); do
    while ((next < ${#targets[@]} && ${#pids[@]} < JOBS)); do
        run_target "${targets[$next]}" &
        pids+=($!)
        short=$(basename "${targets[$next]}")
        names+=("${short#fuzz_}")
        next=$((next + 1))
    done
    # Wait for the oldest running target.
    status=0
    wait "${pids[0]}" || status=$?
    report "$((${#names[@]} - ${#pids[@]}))" "$status"
    pids=("${pids[@]:1}")
done
exit "$failed"
