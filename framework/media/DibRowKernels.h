#pragma once
// The row loops under the off-screen buffer's copies, in one scalar form and in vector forms
// for the x86 processors that have them (SSE2, AVX2, AVX-512BW).
//
// Every frame is built from these rows, so they are worth a vector form each; but the rest of
// the program is built for the plain processor, so the vector forms live in one source file,
// each function compiled for its own instruction set, and one set is chosen once, at the first
// copy, by what the processor reports. The scalar forms are the reference the others must match
// byte for byte, and what other processors run.
//
// The environment variable HARROW_DIB_KERNEL ("scalar", "sse2", "avx2" or "avx512bw") forces a
// set, so that tests and measurements can run every set this machine has. A set the processor
// cannot run falls back to the best one below it; an unknown name is ignored.
//
// The rows never overlap except as a copy within one buffer moving to lower addresses, which
// the forward forms handle (each block is read before the block before it is written). The
// reversing forms need rows that do not overlap at all.

#include <cstdint>

enum class DibRowKernel { kScalar, kSse2, kAvx2, kAvx512Bw };

// dest[i] = f(source[...]) for i from 0 to width - 1.
using DibRowFunction = void (*)(uint8_t *dest, const uint8_t *source, int32_t width);

struct DibRowKernelSet {
    DibRowKernel kernel;
    const char *name;
    // dest[i] = source[i] where source[i] is not 0.
    DibRowFunction transparent;
    // dest[i] = source[width - 1 - i].
    DibRowFunction reversed;
    // dest[i] = source[width - 1 - i] where that is not 0.
    DibRowFunction reversedTransparent;
};

inline constexpr const char *kDibKernelVariable = "HARROW_DIB_KERNEL";

// Whether this processor (and its operating system) can run the set.
bool IsDibRowKernelSupported(DibRowKernel kernel);
// The set of a kernel, whether or not this processor can run it.
const DibRowKernelSet &GetDibRowKernelSet(DibRowKernel kernel);
// The set the copies use: chosen at the first call from the variable above, else the best the
// processor supports.
const DibRowKernelSet &GetActiveDibRowKernels();
// The choice for a value of the variable (null: none given).
DibRowKernel ChooseDibRowKernel(const char *forced);
