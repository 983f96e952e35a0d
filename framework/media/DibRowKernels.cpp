// The row loops of the off-screen buffer's copies. This is the one file that holds vector code:
// each vector function carries its own target attribute, so the rest of the program keeps the
// compiler's default instruction set and only a processor that reports the set runs it.
//
// Each vector form does whole blocks of its own width and hands what is left of the row to the
// form below it (AVX-512BW's forward form ends with a masked block instead), so every form ends
// in the scalar loops.

#include "framework/media/DibRowKernels.h"

#include "platform/Environment.h"

#include <cstring>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#define HARROW_X86_KERNELS 1
#include <immintrin.h>
#endif

namespace {

// ---- Scalar ---------------------------------------------------------------------------------

constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// 0xFF in each byte of the mask where the byte of `word` is not 0.
inline uint64_t NonZeroBytes(uint64_t word) {
    const uint64_t high = (((word & kLowBits) + kLowBits) | word) & kHighBits;
    return (high >> 7) * 0xFF;
}

// Eight bytes a step in a general register, which any processor has; all-zero words (the
// empty parts of a sprite) are skipped without touching the destination.
void TransparentScalar(uint8_t *dest, const uint8_t *source, int32_t width) {
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t s;
        std::memcpy(&s, source + x, 8);
        if (s == 0) {
            continue;
        }
        uint64_t d;
        std::memcpy(&d, dest + x, 8);
        const uint64_t mask = NonZeroBytes(s);
        d = (d & ~mask) | (s & mask);
        std::memcpy(dest + x, &d, 8);
    }
    for (; x < width; ++x) {
        if (source[x] != 0) {
            dest[x] = source[x];
        }
    }
}

void ReversedScalar(uint8_t *dest, const uint8_t *source, int32_t width) {
    for (int32_t i = 0; i < width; ++i) {
        dest[i] = source[width - 1 - i];
    }
}

void ReversedTransparentScalar(uint8_t *dest, const uint8_t *source, int32_t width) {
    for (int32_t i = 0; i < width; ++i) {
        const uint8_t value = source[width - 1 - i];
        if (value != 0) {
            dest[i] = value;
        }
    }
}

#ifdef HARROW_X86_KERNELS

// ---- SSE2 -----------------------------------------------------------------------------------

__attribute__((target("sse2"))) inline __m128i Reverse16(__m128i v) {
    // Bytes within each 16-bit word, then the words of each half, then the halves.
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
}

// The destination where the source is 0, else the source.
__attribute__((target("sse2"))) inline __m128i Blend16(__m128i s, __m128i d) {
    const __m128i zero = _mm_cmpeq_epi8(s, _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(zero, d), _mm_andnot_si128(zero, s));
}

__attribute__((target("sse2"))) void TransparentSse2(uint8_t *dest, const uint8_t *source,
                                                     int32_t width) {
    int32_t x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dest + x));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dest + x), Blend16(s, d));
    }
    TransparentScalar(dest + x, source + x, width - x);
}

__attribute__((target("sse2"))) void ReversedSse2(uint8_t *dest, const uint8_t *source,
                                                  int32_t width) {
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) {
        const __m128i s =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(source + width - 16 - i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dest + i), Reverse16(s));
    }
    ReversedScalar(dest + i, source, width - i);
}

__attribute__((target("sse2"))) void ReversedTransparentSse2(uint8_t *dest, const uint8_t *source,
                                                             int32_t width) {
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) {
        const __m128i s =
            Reverse16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(source + width - 16 - i)));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dest + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dest + i), Blend16(s, d));
    }
    ReversedTransparentScalar(dest + i, source, width - i);
}

// ---- AVX2 -----------------------------------------------------------------------------------

__attribute__((target("avx2"))) inline __m256i Reverse32(__m256i v) {
    const __m256i inLane = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                            15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, inLane), _MM_SHUFFLE(1, 0, 3, 2));
}

__attribute__((target("avx2"))) inline __m256i Blend32(__m256i s, __m256i d) {
    return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi8(s, _mm256_setzero_si256()));
}

__attribute__((target("avx2"))) void TransparentAvx2(uint8_t *dest, const uint8_t *source,
                                                     int32_t width) {
    int32_t x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + x));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dest + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dest + x), Blend32(s, d));
    }
    TransparentSse2(dest + x, source + x, width - x);
}

__attribute__((target("avx2"))) void ReversedAvx2(uint8_t *dest, const uint8_t *source,
                                                  int32_t width) {
    int32_t i = 0;
    for (; i + 32 <= width; i += 32) {
        const __m256i s =
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + width - 32 - i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dest + i), Reverse32(s));
    }
    ReversedSse2(dest + i, source, width - i);
}

__attribute__((target("avx2"))) void ReversedTransparentAvx2(uint8_t *dest, const uint8_t *source,
                                                             int32_t width) {
    int32_t i = 0;
    for (; i + 32 <= width; i += 32) {
        const __m256i s = Reverse32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(source + width - 32 - i)));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dest + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dest + i), Blend32(s, d));
    }
    ReversedTransparentSse2(dest + i, source, width - i);
}

// ---- AVX-512BW --------------------------------------------------------------------------------

// The transparent copy is a masked store: the bytes that are 0 are simply not written, so the
// destination is never read. The row's end is one more masked load and store.
__attribute__((target("avx512f,avx512bw"))) void
TransparentAvx512(uint8_t *dest, const uint8_t *source, int32_t width) {
    int32_t x = 0;
    for (; x + 64 <= width; x += 64) {
        const __m512i s = _mm512_loadu_si512(source + x);
        _mm512_mask_storeu_epi8(dest + x, _mm512_test_epi8_mask(s, s), s);
    }
    if (x < width) {
        const __mmask64 rest = (__mmask64{1} << (width - x)) - 1;
        const __m512i s = _mm512_maskz_loadu_epi8(rest, source + x);
        _mm512_mask_storeu_epi8(dest + x, _mm512_test_epi8_mask(s, s), s);
    }
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i Reverse64(__m512i v) {
    // Bytes within each 128-bit lane, then the lanes (as pairs of 64-bit words). The masked
    // permute with every bit set is the plain one, written so that no undefined vector is used.
    const __m512i inLane = _mm512_set_epi64(
        0x0001020304050607, 0x08090A0B0C0D0E0F, 0x0001020304050607, 0x08090A0B0C0D0E0F,
        0x0001020304050607, 0x08090A0B0C0D0E0F, 0x0001020304050607, 0x08090A0B0C0D0E0F);
    const __m512i lanes = _mm512_set_epi64(1, 0, 3, 2, 5, 4, 7, 6);
    const __m512i bytes = _mm512_shuffle_epi8(v, inLane);
    return _mm512_mask_permutexvar_epi64(bytes, 0xFF, lanes, bytes);
}

__attribute__((target("avx512f,avx512bw"))) void
ReversedAvx512(uint8_t *dest, const uint8_t *source, int32_t width) {
    int32_t i = 0;
    for (; i + 64 <= width; i += 64) {
        _mm512_storeu_si512(dest + i, Reverse64(_mm512_loadu_si512(source + width - 64 - i)));
    }
    ReversedAvx2(dest + i, source, width - i);
}

__attribute__((target("avx512f,avx512bw"))) void
ReversedTransparentAvx512(uint8_t *dest, const uint8_t *source, int32_t width) {
    int32_t i = 0;
    for (; i + 64 <= width; i += 64) {
        const __m512i s = Reverse64(_mm512_loadu_si512(source + width - 64 - i));
        _mm512_mask_storeu_epi8(dest + i, _mm512_test_epi8_mask(s, s), s);
    }
    ReversedTransparentAvx2(dest + i, source, width - i);
}

#endif // HARROW_X86_KERNELS

constexpr DibRowKernelSet kScalarSet{DibRowKernel::kScalar, "scalar", TransparentScalar,
                                     ReversedScalar, ReversedTransparentScalar};
#ifdef HARROW_X86_KERNELS
constexpr DibRowKernelSet kSse2Set{DibRowKernel::kSse2, "sse2", TransparentSse2, ReversedSse2,
                                   ReversedTransparentSse2};
constexpr DibRowKernelSet kAvx2Set{DibRowKernel::kAvx2, "avx2", TransparentAvx2, ReversedAvx2,
                                   ReversedTransparentAvx2};
constexpr DibRowKernelSet kAvx512Set{DibRowKernel::kAvx512Bw, "avx512bw", TransparentAvx512,
                                     ReversedAvx512, ReversedTransparentAvx512};
#endif

} // namespace

bool IsDibRowKernelSupported(DibRowKernel kernel) {
    switch (kernel) {
    case DibRowKernel::kScalar:
        return true;
#ifdef HARROW_X86_KERNELS
    case DibRowKernel::kSse2:
        return __builtin_cpu_supports("sse2");
    case DibRowKernel::kAvx2:
        return __builtin_cpu_supports("avx2");
    case DibRowKernel::kAvx512Bw:
        // The masked forms need the 512-bit foundation and the byte instructions.
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    default:
        return false;
    }
}

const DibRowKernelSet &GetDibRowKernelSet(DibRowKernel kernel) {
#ifdef HARROW_X86_KERNELS
    switch (kernel) {
    case DibRowKernel::kSse2:
        return kSse2Set;
    case DibRowKernel::kAvx2:
        return kAvx2Set;
    case DibRowKernel::kAvx512Bw:
        return kAvx512Set;
    default:
        break;
    }
#else
    (void)kernel;
#endif
    return kScalarSet;
}

DibRowKernel ChooseDibRowKernel(const char *forced) {
    DibRowKernel ceiling = DibRowKernel::kAvx512Bw;
    if (forced != nullptr) {
        for (DibRowKernel k : {DibRowKernel::kScalar, DibRowKernel::kSse2, DibRowKernel::kAvx2,
                               DibRowKernel::kAvx512Bw}) {
            if (std::string_view(forced) == GetDibRowKernelSet(k).name) {
                ceiling = k;
            }
        }
    }
    // The best set at or below the ceiling that the processor runs.
    for (int k = static_cast<int>(ceiling); k > 0; --k) {
        if (IsDibRowKernelSupported(static_cast<DibRowKernel>(k))) {
            return static_cast<DibRowKernel>(k);
        }
    }
    return DibRowKernel::kScalar;
}

const DibRowKernelSet &GetActiveDibRowKernels() {
    static const DibRowKernelSet &active =
        GetDibRowKernelSet(ChooseDibRowKernel(platform::EnvironmentValue(kDibKernelVariable)));
    return active;
}
