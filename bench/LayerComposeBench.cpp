// The layer stack at work: a 640 x 480 screen with a background picture and 32 sprites of
// 64 x 64 that all move every frame. Each frame recomposes only the damaged rectangles (the
// background unpacked into the static buffer, copied up, the sprites drawn over it), as the
// pane layer's tick does. Beside it, in pairs, one full-frame memcpy of the screen: the floor a
// frame of copying can never beat; the frame benchmark prints its paired ratio to that floor.

#include "bench/SideBySide.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XStaticLayer.h"
#include "framework/media/CDibG.h"
#include "framework/media/CPalId.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XResourceFetcher.h"
#include "framework/media/XResourceRef.h"
#include "platform/PaletteDisplay.h"
#include "tools/imagelib/ImageWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr int32_t kSprites = 32;
constexpr int32_t kSpriteSize = 64;
constexpr int32_t kPictureId = 1;
constexpr int32_t kSpriteId = 2;

constexpr uint32_t Code(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// A resource held in memory.
class MemoryRef : public XResourceRef {
public:
    explicit MemoryRef(const std::string &bytes) : bytes_(bytes) {}
    bool CanPurge(void *) const override { return false; }
    void *GetData() override { return bytes_.data(); }
    const void *GetData() const override { return bytes_.data(); }
    int32_t GetSize() const override { return static_cast<int32_t>(bytes_.size()); }
    bool IsLoaded() const override { return true; }
    int32_t FreeData() override { return kNothingFreed; }

private:
    std::string bytes_;
};

class MemoryFetcher : public XResourceFetcher {
public:
    MemoryFetcher() : XResourceFetcher(Code("Mem ")) {}
    void Put(uint32_t type, int32_t id, const std::vector<uint8_t> &bytes) {
        resources_[{type, id}] = std::string(bytes.begin(), bytes.end());
    }
    bool HasResource(uint32_t type, int32_t id) override {
        return resources_.count({type, id}) != 0;
    }
    int32_t GetResourceSize(uint32_t type, int32_t id) override {
        return static_cast<int32_t>(resources_.at({type, id}).size());
    }
    void LoadResource(uint32_t type, int32_t id, void *destination) override {
        const std::string &bytes = resources_.at({type, id});
        std::memcpy(destination, bytes.data(), bytes.size());
    }
    XResourceRef *MakeRef(uint32_t type, int32_t id) override {
        return new MemoryRef(resources_.at({type, id}));
    }

private:
    std::map<std::pair<uint32_t, int32_t>, std::string> resources_;
};

template <class F> std::vector<uint8_t> Gcd(int32_t w, int32_t h, F pixel) {
    imagewriter::Picture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            picture.pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(pixel(x, y));
        }
    }
    return imagewriter::WriteGcd(picture, 9, {});
}

// The display, the images and a layer pane with the standard stack and the moving sprites.
class Scene {
public:
    Scene() {
        platform::PaletteDisplay::Instance().Reset();
        CDibG::InitDisplay(nullptr);
        std::vector<uint8_t> rgb(768);
        for (size_t i = 0; i < rgb.size(); ++i) {
            rgb[i] = static_cast<uint8_t>(i / 3);
        }
        palette_.SetRGBColors(rgb.data());
        SetDisplayPalette(&palette_);
        EnableColorTranslation(false);
        RegisterStandardImageReaders();
        auto *fetcher = new MemoryFetcher();
        fetcher->Put(Code("PAL "), 9, imagewriter::WritePal({{0, 0, 0}, {255, 255, 255}}));
        // A picture with detail, so its runs are short as in a painted scene.
        fetcher->Put(Code("IMG "), kPictureId, Gcd(kWidth, kHeight, [](int32_t x, int32_t y) {
                         return 16 + ((x / 4) * 7 + (y / 3) * 5 + (x ^ y) % 3) % 200;
                     }));
        // A disc: the corners are transparent.
        fetcher->Put(Code("IMG "), kSpriteId,
                     Gcd(kSpriteSize, kSpriteSize, [](int32_t x, int32_t y) {
                         const int32_t dx = x - 32;
                         const int32_t dy = y - 32;
                         return dx * dx + dy * dy < 32 * 32 ? 220 + (x + y) % 20 : 0;
                     }));
        AddResourceFetcher(fetcher);

        pane_ = std::make_unique<XLayerPane>(nullptr, XRect(0, 0, kWidth, kHeight));
        auto *background = new XBackgroundLayer(nullptr, kPictureId);
        auto *still = new XStaticLayer(*pane_, false, background, nullptr);
        animation_ = new XAnimationLayer(*pane_, true, still, nullptr);
        pane_->SetLayerStack(animation_);
        for (int32_t i = 0; i < kSprites; ++i) {
            auto *sprite = new XSpriteAnimation(animation_);
            sprite->SetOrder(i);
            sprite->SetSpriteIDAndMoveTo(kSpriteId, XPoint(8 + (i % 8) * 78, 20 + (i / 8) * 110));
            sprite->GetSprite().Preload();
            sprites_.push_back(sprite);
            velocity_.emplace_back(1 + i % 3, 1 + (i / 3) % 2);
        }
        pane_->FlushDamage();
    }
    ~Scene() {
        pane_.reset();
        ReleaseUnusedSprites();
        ReleaseAllResourceFetchers();
        GetImageReaders().DeleteAll();
        SetDisplayPalette(nullptr);
    }

    // Every sprite moves, bouncing off the edges; then one tick composes the damage.
    void Frame() {
        for (size_t i = 0; i < sprites_.size(); ++i) {
            XSpriteAnimation *sprite = sprites_[i];
            XPoint &v = velocity_[i];
            const XPoint at = sprite->GetPosition();
            if (at.x + v.x < 0 || at.x + v.x + kSpriteSize > kWidth) {
                v.x = -v.x;
            }
            if (at.y + v.y < 0 || at.y + v.y + kSpriteSize > kHeight) {
                v.y = -v.y;
            }
            sprite->OffsetBy(v.x, v.y);
        }
        pane_->FlushDamage();
    }

    XPixelMap &Screen() { return *pane_->GetScreenBuffer(); }

private:
    CPalId palette_;
    std::unique_ptr<XLayerPane> pane_;
    XAnimationLayer *animation_ = nullptr;
    std::vector<XSpriteAnimation *> sprites_;
    std::vector<XPoint> velocity_;
};

// One frame composed in pairs with one full-frame memcpy of the screen, the floor a frame of
// copying can never beat ("x_memcpy_floor").
void BM_ComposeMovingSprites(benchmark::State &state) {
    Scene scene;
    std::vector<uint8_t> from(static_cast<size_t>(kWidth) * kHeight, 7);
    std::vector<uint8_t> to(from.size());
    bench::SideBySide(state,
                      [&] {
                          scene.Frame();
                          benchmark::DoNotOptimize(&scene.Screen());
                      },
                      {{"memcpy_floor", [&] {
                            std::memcpy(to.data(), from.data(), from.size());
                            benchmark::DoNotOptimize(to.data());
                            benchmark::ClobberMemory();
                        }}});
}
BENCHMARK(BM_ComposeMovingSprites)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FullFrameMemcpy(benchmark::State &state) {
    std::vector<uint8_t> from(static_cast<size_t>(kWidth) * kHeight, 7);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}
BENCHMARK(BM_FullFrameMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
