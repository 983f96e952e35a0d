/*
 * Shows a popup of four brush sizes beside a button and turns the picked row back into a size.
 * Whether the popup exists is the only open or closed state, so a second Open changes nothing.
 * GetChosen reads the live popup, so it must be called before Close or Discard destroys it.
 */
#include "activities/rebus/easel/BrushSizeList.h"

#include "activities/services/pieces/CStickerPopup.h"
#include "framework/display/CCursorRegionSet.h"
#include "game/FWButton.h"

namespace {

constexpr int32_t kSizes = 4;
constexpr int32_t kRowHeight = 15;

void SetCursorRegionsActive(bool active) {
    if (CCursorRegionSet *regions = GetCursorRegionSet()) {
        regions->SetActive(active ? 1 : 0);
    }
}

} // namespace

BrushSizeList::BrushSizeList(XAnimationLayer *layer, XCmdTarget *target, int32_t listImage,
                             int32_t highlightImage, int32_t command, int32_t order)
    : layer_(layer), target_(target), listImage_(listImage), highlightImage_(highlightImage),
      command_(command), order_(order) {
    // Rows start 15 apart but are 16 high, so neighbours overlap by one: 0 to 16, then 15 to 31.
    for (int32_t i = 0; i < kSizes; ++i) {
        rows_.emplace_back(0, kRowHeight * i, 50, kRowHeight * i + 16);
    }
}

BrushSizeList::~BrushSizeList() = default;

void BrushSizeList::Open(FWButton &button, int16_t size) {
    if (popup_) {
        return;
    }
    button.SetState(FWButton::kPressed, true);
    SetCursorRegionsActive(false);
    const XRect bounds = button.GetBoundsRect();
    // Rows count from 0 and sizes from 1, so size 3 highlights row 2.
    popup_ = std::make_unique<CStickerPopup>(layer_, XPoint(bounds.right, bounds.top), listImage_,
                                             highlightImage_, rows_, size - 1, command_, target_,
                                             order_);
}

int16_t BrushSizeList::GetChosen() const {
    const int32_t selected = popup_ ? popup_->GetSelected() : -1;
    return static_cast<int16_t>(selected >= 0 ? selected + 1 : 0);
}

void BrushSizeList::Close(FWButton &button) {
    popup_.reset();
    button.SetState(FWButton::kNormal, true);
    SetCursorRegionsActive(true);
}

void BrushSizeList::Discard() {
    popup_.reset();
}
