// The off-screen buffer's copies at screen size (640 x 480, 8 bits), each beside the floor
// (memcpy of the whole frame) and beside SDL2's software blitter on the very same bytes: the
// transparent copy (SDL: a colour key of 0), the opaque copy (SDL: a plain blit between 8-bit
// surfaces of one palette) and the doubling scaled copy (SDL: SDL_SoftStretch, which is what
// SDL_BlitScaled would call, but SDL 2 refuses indexed surfaces there). SDL 2 has no mirrored
// software blit, so the mirrored copies stand beside memcpy only. The ratios are counters:
// x_memcpy and x_sdl are our time over theirs.
//
// The transparent row is also measured under each row kernel this processor runs, whichever
// the copies chose. Last, the inverse colour map's rebuild for a full palette, which runs at
// every module switch.
#include "bench/SideBySide.h"
#include "framework/media/CDibG.h"
#include "framework/media/DibRowKernels.h"
#include "framework/media/XColorTable.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int64_t kScreenBytes = int64_t{kWidth} * kHeight;

// Random pixels, a quarter of them transparent (0).
void FillPicture(uint8_t *bits, size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    for (size_t i = 0; i < size; ++i) {
        const uint32_t r = random();
        bits[i] = (r & 3) == 0 ? 0 : static_cast<uint8_t>(1 + (r >> 8) % 255);
    }
}

std::unique_ptr<CDibG> MakeDib(int32_t w, int32_t h, uint32_t seed) {
    auto dib = std::make_unique<CDibG>();
    dib->Create(w, h, nullptr);
    FillPicture(dib->GetBits(), static_cast<size_t>(dib->GetImageSize()), seed);
    return dib;
}

// 8-bit SDL surfaces sharing one grey palette, so a blit moves indices without mapping colours;
// the source holds the same rows as our source buffer.
struct SdlPair {
    explicit SdlPair(const CDibG &picture) {
        const int32_t sw = picture.GetWidth();
        const int32_t sh = picture.GetHeight();
        source = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 8, SDL_PIXELFORMAT_INDEX8);
        dest = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 8, SDL_PIXELFORMAT_INDEX8);
        palette = SDL_AllocPalette(256);
        std::vector<SDL_Color> colors(256);
        for (int i = 0; i < 256; ++i) {
            colors[i] =
                SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 255};
        }
        SDL_SetPaletteColors(palette, colors.data(), 0, 256);
        SDL_SetSurfacePalette(source, palette);
        SDL_SetSurfacePalette(dest, palette);
        for (int y = 0; y < sh; ++y) {
            std::memcpy(static_cast<uint8_t *>(source->pixels) + y * source->pitch,
                        picture.GetRowAddress(y), static_cast<size_t>(sw));
        }
    }
    ~SdlPair() {
        SDL_FreeSurface(source);
        SDL_FreeSurface(dest);
        SDL_FreePalette(palette);
    }
    SdlPair(const SdlPair &) = delete;
    SdlPair &operator=(const SdlPair &) = delete;

    SDL_Surface *source = nullptr;
    SDL_Surface *dest = nullptr;
    SDL_Palette *palette = nullptr;
};

// The floor: one memcpy of a frame's bytes.
struct Frame {
    std::vector<uint8_t> from = std::vector<uint8_t>(kScreenBytes, 1);
    std::vector<uint8_t> to = std::vector<uint8_t>(kScreenBytes, 0);
    bench::Reference Memcpy() {
        return {"memcpy", [this] {
                    std::memcpy(to.data(), from.data(), to.size());
                    benchmark::DoNotOptimize(to.data());
                    benchmark::ClobberMemory();
                }};
    }
};

bench::Reference SdlBlit(SdlPair &surfaces, benchmark::State &state) {
    return {"sdl", [&surfaces, &state] {
                if (SDL_BlitSurface(surfaces.source, nullptr, surfaces.dest, nullptr) != 0) {
                    state.SkipWithError(SDL_GetError());
                }
                benchmark::DoNotOptimize(surfaces.dest->pixels);
                benchmark::ClobberMemory();
            }};
}

// A whole-screen copy with the given copy flags, beside memcpy and (unless mirrored) SDL.
void BM_DibCopy(benchmark::State &state, uint32_t flags) {
    CDibG::InitDisplay(nullptr);
    auto source = MakeDib(kWidth, kHeight, 42);
    auto dest = MakeDib(kWidth, kHeight, 43);
    Frame frame;
    SdlPair surfaces(*source);
    SDL_SetColorKey(surfaces.source, (flags & CDibG::kTransparent) != 0 ? SDL_TRUE : SDL_FALSE, 0);
    std::vector<bench::Reference> references{frame.Memcpy()};
    if ((flags & (CDibG::kMirror | CDibG::kFlip)) == 0) {
        references.push_back(SdlBlit(surfaces, state));
    }
    const XRect all(0, 0, kWidth, kHeight);
    bench::SideBySide(
        state,
        [&] {
            dest->CopyBits(*source, all, all, nullptr, flags);
            benchmark::DoNotOptimize(dest->GetBits());
            benchmark::ClobberMemory();
        },
        references);
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
    state.SetLabel(GetActiveDibRowKernels().name);
}
BENCHMARK_CAPTURE(BM_DibCopy, Opaque, 0u)->UseManualTime();
BENCHMARK_CAPTURE(BM_DibCopy, Transparent, CDibG::kTransparent)->UseManualTime();
BENCHMARK_CAPTURE(BM_DibCopy, Mirrored, CDibG::kMirror)->UseManualTime();
BENCHMARK_CAPTURE(BM_DibCopy, MirroredTransparent, CDibG::kMirror | CDibG::kTransparent)
    ->UseManualTime();

// A quarter-size picture doubled onto the screen.
void BM_DibDoubled(benchmark::State &state) {
    CDibG::InitDisplay(nullptr);
    auto source = MakeDib(kWidth / 2, kHeight / 2, 42);
    auto dest = MakeDib(kWidth, kHeight, 43);
    Frame frame;
    SdlPair surfaces(*source);
    SDL_Rect to{0, 0, kWidth, kHeight};
    bench::SideBySide(state,
                      [&] {
                          dest->CopyBits(*source, XRect(0, 0, kWidth, kHeight),
                                         XRect(0, 0, kWidth / 2, kHeight / 2), nullptr, 0);
                          benchmark::DoNotOptimize(dest->GetBits());
                          benchmark::ClobberMemory();
                      },
                      {frame.Memcpy(), {"sdl", [&] {
                                            if (SDL_SoftStretch(surfaces.source, nullptr,
                                                                surfaces.dest, &to) != 0) {
                                                state.SkipWithError(SDL_GetError());
                                            }
                                            benchmark::DoNotOptimize(surfaces.dest->pixels);
                                            benchmark::ClobberMemory();
                                        }}});
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_DibDoubled)->UseManualTime();

// The transparent rows of a frame under one row kernel, beside memcpy of the frame.
void BM_TransparentRows(benchmark::State &state, DibRowKernel kernel) {
    if (!IsDibRowKernelSupported(kernel)) {
        state.SkipWithError("this processor does not run the kernel");
        return;
    }
    const DibRowFunction row = GetDibRowKernelSet(kernel).transparent;
    std::vector<uint8_t> source(kScreenBytes);
    std::vector<uint8_t> dest(kScreenBytes);
    FillPicture(source.data(), source.size(), 42);
    FillPicture(dest.data(), dest.size(), 43);
    Frame frame;
    bench::SideBySide(state,
                      [&] {
                          for (int32_t y = 0; y < kHeight; ++y) {
                              row(dest.data() + y * kWidth, source.data() + y * kWidth, kWidth);
                          }
                          benchmark::DoNotOptimize(dest.data());
                          benchmark::ClobberMemory();
                      },
                      {frame.Memcpy()});
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK_CAPTURE(BM_TransparentRows, scalar, DibRowKernel::kScalar)->UseManualTime();
BENCHMARK_CAPTURE(BM_TransparentRows, sse2, DibRowKernel::kSse2)->UseManualTime();
BENCHMARK_CAPTURE(BM_TransparentRows, avx2, DibRowKernel::kAvx2)->UseManualTime();
BENCHMARK_CAPTURE(BM_TransparentRows, avx512bw, DibRowKernel::kAvx512Bw)->UseManualTime();

void BM_InverseColorMap(benchmark::State &state) {
    std::mt19937 random(7);
    std::vector<uint8_t> colors(768);
    for (auto &c : colors) {
        c = static_cast<uint8_t>(random());
    }
    std::vector<uint8_t> map(32768);
    std::vector<uint32_t> distances(32768);
    for (auto _ : state) {
        BuildInverseColorMap(256, colors.data(), 5, distances.data(), map.data());
        benchmark::DoNotOptimize(map.data());
    }
}
BENCHMARK(BM_InverseColorMap)->Unit(benchmark::kMicrosecond);

} // namespace
