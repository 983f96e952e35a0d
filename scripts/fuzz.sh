#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short, fixed number of iterations.
# Skipped (exit 0) when clang or its fuzzer runtime is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    echo "fuzz: clang's libFuzzer runtime is not installed; skipped"
    exit 0
fi
if ! ls fuzz/*Fuzz.cpp >/dev/null 2>&1; then
    echo "fuzz: no fuzz targets yet"
    exit 0
fi

export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
BUILD=${HARROW_FUZZ_BUILD_DIR:-build-fuzz}
RUNS=${HARROW_FUZZ_RUNS:-20000}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DHARROW_FUZZ=ON \
    -DHARROW_BUILD_TESTS=OFF -DHARROW_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${HARROW_JOBS:-$(nproc)}" --target all

for target in "$BUILD"/fuzz/fuzz_*; do
    [[ -x "$target" ]] || continue
    name=$(basename "$target")
    corpus="fuzz/corpus/${name#fuzz_}"
    args=(-runs="$RUNS" -seed=1 -max_len=4096)
    if [[ -d "$corpus" ]]; then args+=("$corpus"); fi
    echo "fuzz: $name (${RUNS} runs)"
    "$target" "${args[@]}" 2>&1 | tail -n 3
done
