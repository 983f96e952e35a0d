/*
 * Paints a clue tally into a pixel map and shows it through a pixel map animation. A change of
 * counts does not touch the old picture: Redraw paints a whole new map and swaps it in. The
 * flashing mark is separate, a list of steps queued on its own animation.
 */
#include "game/FWClueCounter.h"

#include "framework/display/XPixMapAnimation.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XSprite.h"

#include <cstring>

namespace {

constexpr uint32_t kTransparent = 1;
constexpr int32_t kFlashPauseMs = 300;

} // namespace

std::unique_ptr<XPixelMap> DrawClueCounter(const FWClueCounterLook &look, int32_t total,
                                           int32_t found) {
    auto map = std::make_unique<XPixelMap>(XSize(FWClueCounter::kWidth, FWClueCounter::kHeight));
    map->Lock();
    // Cleared row by row through each row's own address, so nothing depends on how rows are spaced
    // in memory.
    for (int32_t y = 0; y < map->GetHeight(); ++y) {
        std::memset(map->GetPixelAddress(0, y), 0, static_cast<size_t>(map->GetWidth()));
    }
    map->Unlock();
    XSprite(look.background).Draw(0, 0, *map, kTransparent, 0, XFixed(1));
    XSprite foundMark(look.foundMark);
    XSprite openMark(look.openMark);
    for (int32_t i = 0; i < total; ++i) {
        XSprite &mark = i < found ? foundMark : openMark;
        // Four marks to a row: clue 5 lands in column 1, row 1, at (22, 17).
        mark.Draw(12 + 10 * (i % 4), 9 + 8 * (i / 4), *map, kTransparent, 0, XFixed(1));
    }
    return map;
}

FWClueCounter::FWClueCounter(XAnimationLayer *layer, const FWClueCounterLook &look, int32_t found,
                             int32_t total)
    : look_(look), found_(found), total_(total) {
    std::unique_ptr<XPixelMap> map = DrawClueCounter(look_, total_, found_);
    picture_ = std::make_unique<XPixMapAnimation>(map.release(), true, layer);
    picture_->SetOrder(kOrder);
    picture_->MoveTo(look_.place);
}

FWClueCounter::~FWClueCounter() = default;

void FWClueCounter::Redraw(int32_t total) {
    std::unique_ptr<XPixelMap> map = DrawClueCounter(look_, total, found_);
    picture_->SetPixMap(map.release(), true);
    picture_->Invalidate(true);
}

// Draws with total_, so a total passed to SetCounts lasts only until the next call here.
void FWClueCounter::AddClue() {
    ++found_;
    Redraw(total_);
}

void FWClueCounter::SetCounts(int32_t total, int32_t found) {
    found_ = found;
    Redraw(total);
}

ClueCounterAnim::ClueCounterAnim(XAnimationLayer *layer) : XClassicAnim(layer, 0, 0, 0) {}

void ClueCounterAnim::Flash(const FWClueCounterLook &look) {
    Append(std::make_unique<XISetSpriteIDAndMoveTo>(look.flashSprite, look.flashPlace.x,
                                                    look.flashPlace.y));
    // The mark is already showing when the loop starts. Even steps hide it with sprite 0 and odd
    // steps (1, 3, 5) show it again, which makes four showings; step 6 leaves it hidden after 7
    // pauses, 2100 ms in all.
    for (int32_t i = 0; i < 7; ++i) {
        Append(std::make_unique<XIPause>(kFlashPauseMs));
        Append(std::make_unique<XISetSpriteID>(i % 2 == 0 ? 0 : look.flashSprite));
    }
}
