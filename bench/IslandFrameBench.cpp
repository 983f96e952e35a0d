// One frame of the island while the panorama slides: the 640 x 480 screen with the island's
// background, frame and stick over the tiled panorama, the map and the two location buttons,
// all from the sample archive. Each frame moves the panorama by 20 pixels and the location
// buttons by 16, as a step of the slide does, and composes the damage. The goal is under 4 ms.

#include "framework/core/XFileSpec.h"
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
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "game/TiledAnim.h"
#include "platform/PaletteDisplay.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class IslandScene {
public:
    IslandScene() {
        platform::PaletteDisplay::Instance().Reset();
        CDibG::InitDisplay(nullptr);
        EnableColorTranslation(false);
        RegisterStandardImageReaders();
        AddResourceFetcher(
            new XOrbFetcher(XFileSpec(XString(HARROW_SAMPLE_DATA_DIR "/Harrowme.ORB"))));
        colours_ = std::make_unique<XColorTable>(200000);

        pane_ = std::make_unique<XLayerPane>(nullptr, XRect(0, 0, 640, 480));
        auto *background = new XBackgroundLayer(nullptr, 200040);
        auto *still = new XStaticLayer(*pane_, false, background, nullptr);
        layer_ = new XAnimationLayer(*pane_, true, still, nullptr);
        pane_->SetLayerStack(layer_);

        panorama_ = new TiledAnim(layer_);
        panorama_->SetSpriteIDAndMoveTo(200041, XPoint(0, 51));
        panorama_->SetOrder(-40);
        XRect area = panorama_->GetTileBounds();
        area.left -= area.Width();
        area.right = 800;
        panorama_->SetBounds(area);
        Sprite(200005, {154, 26}, -20, &location_);
        Sprite(200001, {120 - 640, 37}, -20, &next_);
        Sprite(200016, {0, 0}, -10, nullptr);
        Sprite(200044, {87, 307}, 5, nullptr);
        Sprite(200029, {8, 389}, 10, nullptr);
        Sprite(200051, {307, 317}, 10, nullptr);
        Sprite(200065, {412, 367}, 10, nullptr);
        Sprite(200088, {308, 449}, 10, nullptr);
        Sprite(200082, {239, 365}, 10, nullptr);
        Sprite(200019, {569, 382}, 10, nullptr);
        pane_->FlushDamage();
    }
    ~IslandScene() {
        pane_.reset();
        colours_.reset();
        ReleaseUnusedSprites();
        ReleaseAllResourceFetchers();
        GetImageReaders().DeleteAll();
    }

    // One step of the slide; back to the start after the 40 steps of a turn.
    void Frame() {
        const int32_t dx = step_ < 40 ? 1 : -1;
        panorama_->OffsetBy(20 * dx, 0);
        location_->OffsetBy(16 * dx, 0);
        next_->OffsetBy(16 * dx, 0);
        step_ = (step_ + 1) % 80;
        pane_->FlushDamage();
    }
    XPixelMap &Screen() { return *pane_->GetScreenBuffer(); }
    int32_t TileWidth() const { return panorama_->GetTileBounds().Width(); }

private:
    void Sprite(int32_t id, XPoint at, int32_t order, XSpriteAnimation **keep) {
        auto *sprite = new XSpriteAnimation(layer_);
        sprite->SetSpriteIDAndMoveTo(id, at);
        sprite->SetOrder(order);
        sprite->GetSprite().Preload();
        if (keep != nullptr) {
            *keep = sprite;
        }
    }

    std::unique_ptr<XColorTable> colours_;
    std::unique_ptr<XLayerPane> pane_;
    XAnimationLayer *layer_ = nullptr;
    TiledAnim *panorama_ = nullptr;
    XSpriteAnimation *location_ = nullptr;
    XSpriteAnimation *next_ = nullptr;
    int32_t step_ = 0;
};

void BM_IslandFrameMidSlide(benchmark::State &state) {
    IslandScene scene;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(&scene.Screen());
    }
    // A panorama of zero width would measure nothing.
    state.counters["panorama_tile_width"] = scene.TileWidth();
}
BENCHMARK(BM_IslandFrameMidSlide)->Unit(benchmark::kMicrosecond);

} // namespace
