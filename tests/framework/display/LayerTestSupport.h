#pragma once
// A screen for the layer tests: a grey display palette, the image readers over an in-memory
// fetcher holding a background picture and a few sprites, a headless window with a top pane,
// and a layer pane with the standard stack (background, static, animation layers). A reference
// painter gives the picture the stack must compose, pixel by pixel.

#include "framework/core/FourCharCode.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XDisplayServices.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XStaticLayer.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XWindow.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XSprite.h"
#include "framework/media/XStaticSprite.h"
#include "platform/HeadlessHost.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tools/imagelib/ImageWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace layertest {

using restest::Code;

constexpr int32_t kPictureId = 1;
constexpr int32_t kStaticSpriteId = 10; // 16 x 16 of 100, its top-left pixel transparent
constexpr int32_t kBigSpriteId = 20;    // 12 x 12 of 120, its left column transparent
constexpr int32_t kSmallSpriteId = 21;  // 10 x 10 of 130, opaque
constexpr int32_t kPaneWidth = 96;
constexpr int32_t kPaneHeight = 64;
const XPoint kPaneAt(8, 4);

// A mouse message at a point of the layer pane, in the window's coordinates as the window gets it.
inline XEvent Mouse(uint32_t message, XPoint inPane) {
    XEvent event;
    event.message = message;
    event.lParam = platform::MakePointParam(static_cast<int16_t>(inPane.x + kPaneAt.x),
                                            static_cast<int16_t>(inPane.y + kPaneAt.y));
    return event;
}

// A mouse message at a point of the window, with its click count.
inline XEvent MouseEvent(uint32_t message, XPoint inWindow, int32_t clicks = 1) {
    XEvent event;
    event.message = message;
    event.lParam = platform::MakePointParam(static_cast<int16_t>(inWindow.x),
                                            static_cast<int16_t>(inWindow.y));
    event.clickCount = clicks;
    return event;
}

inline uint8_t PicturePixel(int32_t x, int32_t y) {
    return static_cast<uint8_t>(40 + (x / 8 + y / 8) % 8);
}

inline std::string AsString(const std::vector<uint8_t> &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The image readers over a new in-memory fetcher in the chain, which holds the two-colour
// palette 9 that PutImage writes its pictures against.
inline restest::MemoryFetcher *StartImageArchive() {
    EnableColorTranslation(false);
    GetImageReaders().DeleteAll();
    RegisterStandardImageReaders();
    auto *fetcher = new restest::MemoryFetcher();
    AddResourceFetcher(fetcher);
    fetcher->Put(Code("PAL "), 9, AsString(imagewriter::WritePal({{0, 0, 0}, {255, 255, 255}})));
    return fetcher;
}

// An 'IMG ' picture whose pixel at (x, y) is pixel(x, y).
template <class F>
void PutImage(restest::MemoryFetcher &fetcher, int32_t id, int32_t w, int32_t h, F pixel) {
    imagewriter::Picture picture{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            picture.pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(pixel(x, y));
        }
    }
    fetcher.Put(Code("IMG "), id, AsString(imagewriter::WriteGcd(picture, 9, {})));
}

class LayerScene : public ::testing::Test {
protected:
    LayerScene() : top_(MakeFourCharCode("TopP"), &window_, {0, 0, 120, 80}) {}

    void SetUp() override {
        fetcher_ = StartImageArchive();
        PutImage(kPictureId, kPaneWidth, kPaneHeight, PicturePixel);
        PutImage(kStaticSpriteId, 16, 16,
                 [](int32_t x, int32_t y) { return x + y == 0 ? 0 : 100; });
        PutImage(kBigSpriteId, 12, 12, [](int32_t x, int32_t) { return x == 0 ? 0 : 120; });
        PutImage(kSmallSpriteId, 10, 10, [](int32_t, int32_t) { return 130; });

        pane_ = new XLayerPane(&top_, XRect(kPaneAt, XSize(kPaneWidth, kPaneHeight)));
        layers_ = services_.BuildStandardLayers(pane_);
        layers_.background->SetPictureID(kPictureId);
        host_.ClearInvalidations();
    }

    void TearDown() override {
        delete pane_;
        ReleaseUnusedSprites();
        GetImageReaders().DeleteAll();
        ReleaseAllResourceFetchers();
    }

    template <class F> void PutImage(int32_t id, int32_t w, int32_t h, F pixel) {
        layertest::PutImage(*fetcher_, id, w, h, pixel);
    }
    static std::string Str(const std::vector<uint8_t> &bytes) { return AsString(bytes); }

    XPixelMap &Screen() { return *pane_->GetScreenBuffer(); }

    // The picture the stack must hold: the background, then the static sprites from the back,
    // then the visible animations from the back, each opaque pixel over what lies beneath.
    std::vector<uint8_t> Expected() {
        std::vector<uint8_t> out(static_cast<size_t>(kPaneWidth * kPaneHeight));
        for (int32_t y = 0; y < kPaneHeight; ++y) {
            for (int32_t x = 0; x < kPaneWidth; ++x) {
                out[static_cast<size_t>(y * kPaneWidth + x)] = PicturePixel(x, y);
            }
        }
        auto paint = [&](XSpriteRef *ref, const XRect &bounds) {
            XPixelMap *map = ref->GetPixelMap();
            for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
                for (int32_t x = bounds.left; x < bounds.right; ++x) {
                    const uint8_t p = pixeltest::PixelAt(*map, x - bounds.left, y - bounds.top);
                    if (p != 0 && x >= 0 && y >= 0 && x < kPaneWidth && y < kPaneHeight) {
                        out[static_cast<size_t>(y * kPaneWidth + x)] = p;
                    }
                }
            }
        };
        for (int32_t i = layers_.staticLayer->GetSpriteCount() - 1; i >= 0; --i) {
            XStaticSprite *sprite = layers_.staticLayer->GetSpriteByIndex(i);
            XSprite handle(sprite->GetSpriteID());
            handle.Preload();
            paint(handle.GetRef(), sprite->GetBounds());
        }
        for (int32_t i = layers_.animation->GetAnimationCount() - 1; i >= 0; --i) {
            auto *animation =
                dynamic_cast<XSpriteAnimation *>(layers_.animation->GetAnimationByIndex(i));
            if (animation != nullptr && animation->IsVisible() && animation->GetSpriteID() != 0) {
                animation->GetSprite().Preload();
                paint(animation->GetSprite().GetRef(), animation->GetBoundsRect());
            }
        }
        return out;
    }

    pixeltest::DisplayPalette palette_;
    restest::MemoryFetcher *fetcher_ = nullptr;
    platform::HeadlessHost host_;
    XDisplayServices services_;
    XWindow window_;
    XTopPane top_;
    XLayerPane *pane_ = nullptr;
    XModuleLayers layers_;
};

// A sprite animation that logs each rectangle it is asked to draw, and takes presses when told.
class LoggingSprite : public XSpriteAnimation {
public:
    LoggingSprite(const char *name, XAnimationLayer *layer, int32_t spriteId, XPoint at,
                  int32_t order, std::vector<std::string> *log = nullptr, bool takes = true)
        : XSpriteAnimation(nullptr), name_(name), log_(log), takes_(takes) {
        SetOrder(order);
        SetSpriteIDAndMoveTo(spriteId, at);
        if (layer != nullptr) {
            SetLayer(layer, true);
            Invalidate(true);
        }
    }

    void Draw(XDrawer &drawer, const XRect &clip) override {
        clips.push_back(clip);
        XSpriteAnimation::Draw(drawer, clip);
    }
    bool HandleMouseDown(const XEvent &) override {
        if (log_ != nullptr) {
            log_->push_back(name_ + (takes_ ? " takes" : " refuses"));
        }
        return takes_;
    }
    void Step() override {
        if (log_ != nullptr) {
            log_->push_back(name_ + " step");
        }
        ScheduleIn(100);
    }
    void Notify(int32_t code) override {
        if (log_ != nullptr) {
            log_->push_back(name_ + " notify " + std::to_string(code) +
                            (IsActive() ? " (was active)" : " (was inactive)"));
        }
    }

    std::vector<XRect> clips;

private:
    std::string name_;
    std::vector<std::string> *log_;
    bool takes_;
};

} // namespace layertest
