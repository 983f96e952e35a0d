// The off-screen buffer's copies at screen size, beside the floor (memcpy of the same bytes)
// and beside SDL2's software blitter on the same 8-bit pixels, so the distance to a well-tuned
// blitter stays visible: a transparent copy (SDL: a colour key of 0) and a doubling scaled copy
// (SDL: SDL_SoftStretch, which is what SDL_BlitScaled would call, but SDL 2 refuses
// indexed surfaces there). Also the inverse colour map's rebuild for a full palette, which runs at
// every module switch.
#include "framework/media/CDibG.h"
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

// A screen-sized picture with a quarter of its pixels transparent.
void FillPicture(uint8_t *bits, size_t size) {
    std::mt19937 random(42);
    for (size_t i = 0; i < size; ++i) {
        const uint32_t r = random();
        bits[i] = (r & 3) == 0 ? 0 : static_cast<uint8_t>(1 + (r >> 8) % 255);
    }
}

std::unique_ptr<CDibG> MakeDib(int32_t w, int32_t h) {
    auto dib = std::make_unique<CDibG>();
    dib->Create(w, h, nullptr);
    FillPicture(dib->GetBits(), static_cast<size_t>(dib->GetImageSize()));
    return dib;
}

// 8-bit SDL surfaces sharing one grey palette, so a blit moves indices without mapping colours.
struct SdlPair {
    SdlPair(int32_t sw, int32_t sh) {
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
            FillPicture(static_cast<uint8_t *>(source->pixels) + y * source->pitch,
                        static_cast<size_t>(sw));
        }
    }
    ~SdlPair() {
        SDL_FreeSurface(source);
        SDL_FreeSurface(dest);
        SDL_FreePalette(palette);
    }
    SDL_Surface *source = nullptr;
    SDL_Surface *dest = nullptr;
    SDL_Palette *palette = nullptr;
};

constexpr int64_t kScreenBytes = int64_t{kWidth} * kHeight;

} // namespace

static void BM_Memcpy(benchmark::State &state) {
    std::vector<uint8_t> source(kScreenBytes, 1);
    std::vector<uint8_t> dest(kScreenBytes, 0);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), dest.size());
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_Memcpy);

// A whole-screen copy with the given copy flags (0: opaque; kTransparent).
static void BM_DibCopy(benchmark::State &state, uint32_t flags) {
    CDibG::InitDisplay(nullptr);
    auto source = MakeDib(kWidth, kHeight);
    auto dest = MakeDib(kWidth, kHeight);
    const XRect all(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        dest->CopyBits(*source, all, all, nullptr, flags);
        benchmark::DoNotOptimize(dest->GetBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK_CAPTURE(BM_DibCopy, Straight, 0u);
BENCHMARK_CAPTURE(BM_DibCopy, Transparent, CDibG::kTransparent);

static void BM_SdlColorKeyBlit(benchmark::State &state) {
    SdlPair surfaces(kWidth, kHeight);
    SDL_SetColorKey(surfaces.source, SDL_TRUE, 0);
    for (auto _ : state) {
        if (SDL_BlitSurface(surfaces.source, nullptr, surfaces.dest, nullptr) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        benchmark::DoNotOptimize(surfaces.dest->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_SdlColorKeyBlit);

static void BM_DibScaledCopy(benchmark::State &state) {
    CDibG::InitDisplay(nullptr);
    auto source = MakeDib(kWidth / 2, kHeight / 2);
    auto dest = MakeDib(kWidth, kHeight);
    for (auto _ : state) {
        dest->CopyBits(*source, XRect(0, 0, kWidth, kHeight), XRect(0, 0, kWidth / 2, kHeight / 2),
                       nullptr, 0);
        benchmark::DoNotOptimize(dest->GetBits());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_DibScaledCopy);

static void BM_SdlSoftStretch(benchmark::State &state) {
    SdlPair surfaces(kWidth / 2, kHeight / 2);
    SDL_Rect to{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        if (SDL_SoftStretch(surfaces.source, nullptr, surfaces.dest, &to) != 0) {
            state.SkipWithError(SDL_GetError());
            break;
        }
        benchmark::DoNotOptimize(surfaces.dest->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_SdlSoftStretch);

static void BM_InverseColorMap(benchmark::State &state) {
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
