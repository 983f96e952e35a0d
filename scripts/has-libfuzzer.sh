#!/usr/bin/env bash
# Exits 0 when clang++ and its libFuzzer runtime are installed (scripts/deps.sh --all installs
# them), so that the fuzz targets can be built; else 1.
command -v clang++ >/dev/null &&
    ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1
