#include "game/FWClueCounter.h"

#include "framework/display/XPixMapAnimation.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"

#include <cstring>

namespace {

constexpr uint32_t kTransparent = 1;
constexpr int32_t kFlashPauseMs = 300;

const FWClueCounterLook kStadiumLook{100111, 100109, 100108, {9, 370}, 188888, {9, 370}};
const FWClueCounterLook kRebusLook{500205, 500199, 500200, {9, 373}, 588888, {9, 373}};
const FWClueCounterLook kAirShowLook{600009, 600124, 600123, {3, 364}, 688888, {3, 364}};
const FWClueCounterLook kClueLook{700007, 700018, 700017, {1, 368}, 888888, {-200, -200}};

} // namespace

const FWClueCounterLook &ClueCounterLook(int32_t moduleId) {
    switch (moduleId) {
    case 10000:
        return kStadiumLook;
    case 50000:
        return kRebusLook;
    case 60000:
        return kAirShowLook;
    default:
        return kClueLook;
    }
}

std::unique_ptr<XPixelMap> DrawClueCounter(int32_t moduleId, int32_t total, int32_t found) {
    auto map = std::make_unique<XPixelMap>(XSize(FWClueCounter::kWidth, FWClueCounter::kHeight));
    map->Lock();
    for (int32_t y = 0; y < map->GetHeight(); ++y) {
        std::memset(map->GetPixelAddress(0, y), 0, static_cast<size_t>(map->GetWidth()));
    }
    map->Unlock();
    const FWClueCounterLook &look = ClueCounterLook(moduleId);
    XSprite(look.background).Draw(0, 0, *map, kTransparent, 0, XFixed(1));
    XSprite foundMark(look.foundMark);
    XSprite openMark(look.openMark);
    for (int32_t i = 0; i < total; ++i) {
        XSprite &mark = i < found ? foundMark : openMark;
        mark.Draw(12 + 10 * (i % 4), 9 + 8 * (i / 4), *map, kTransparent, 0, XFixed(1));
    }
    return map;
}

FWClueCounter::FWClueCounter(XAnimationLayer *layer, int32_t moduleId, int32_t found, int32_t total)
    : moduleId_(moduleId), found_(found), total_(total) {
    std::unique_ptr<XPixelMap> map = DrawClueCounter(moduleId_, total_, found_);
    picture_ = std::make_unique<XPixMapAnimation>(map.release(), true, layer);
    picture_->SetOrder(kOrder);
    picture_->MoveTo(ClueCounterLook(moduleId_).place);
}

FWClueCounter::~FWClueCounter() = default;

void FWClueCounter::Redraw(int32_t total) {
    std::unique_ptr<XPixelMap> map = DrawClueCounter(moduleId_, total, found_);
    picture_->SetPixMap(map.release(), true);
    picture_->Invalidate(true);
}

void FWClueCounter::AddClue() {
    ++found_;
    Redraw(total_);
}

void FWClueCounter::SetCounts(int32_t total, int32_t found) {
    found_ = found;
    Redraw(total);
}

ClueCounterAnim::ClueCounterAnim(XAnimationLayer *layer) : XClassicAnim(layer, 0, 0, 0) {}

void ClueCounterAnim::Flash(int32_t moduleId) {
    const FWClueCounterLook &look = ClueCounterLook(moduleId);
    Append(std::make_unique<XISetSpriteIDAndMoveTo>(look.flashSprite, look.flashPlace.x,
                                                    look.flashPlace.y));
    for (int32_t i = 0; i < 7; ++i) {
        Append(std::make_unique<XIPause>(kFlashPauseMs));
        Append(std::make_unique<XISetSpriteID>(i % 2 == 0 ? 0 : look.flashSprite));
    }
}
