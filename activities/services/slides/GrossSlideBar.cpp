/*
 * Turns presses into levels and keeps the selector on the chosen cell. A press beside the selector
 * only reports a level to the slide; the cell itself changes in SetPosition. Moves, order and
 * visibility are passed on to the selector, which is an animation of its own.
 */
#include "activities/services/slides/GrossSlideBar.h"

#include "activities/services/slides/GrossSelector.h"
#include "activities/services/slides/MLevelSlide.h"
#include "framework/core/XEvent.h"

#include <algorithm>

GrossSlideBar::GrossSlideBar(XAnimationLayer *layer, int32_t dialogId, int16_t count,
                             int16_t position, int32_t spriteId, MLevelSlide *slide)
    : XSpriteAnimation(layer), slide_(slide), dialogId_(dialogId), cell_(position), count_(count) {
    SetSpriteID(spriteId);
    selector_ = std::make_unique<GrossSelector>(layer, this, dialogId);
    selector_->SetOrder(order_ + 1);
    if (slide_ != nullptr) {
        slide_->SetLevel(cell_, 1, 1);
    }
    // With a null slide nothing has placed the selector yet, so it is done here in any case.
    PlaceSelector();
}

GrossSlideBar::~GrossSlideBar() = default;

XAnimation *GrossSlideBar::GetSelectorAnimation() const {
    return selector_.get();
}

// With the bar at x 100, x 139 gives 39 / 13 = 3. The inner max keeps the upper limit at 0 when
// the count is 0, so clamp gets a valid range.
int16_t GrossSlideBar::LevelAt(int32_t x) const {
    const int32_t level = (x - position_.x) / kCellWidth;
    return static_cast<int16_t>(std::clamp<int32_t>(level, 0, std::max<int32_t>(count_ - 1, 0)));
}

void GrossSlideBar::SetPosition(int16_t position) {
    cell_ = static_cast<int16_t>(std::clamp<int32_t>(position, 0, std::max(count_ - 1, 0)));
    PlaceSelector();
}

void GrossSlideBar::PlaceSelector() {
    if (selector_ != nullptr) {
        selector_->MoveTo(position_ + kSelectorOffset + XPoint(kCellWidth * cell_, 0));
    }
}

bool GrossSlideBar::HandleMouseDown(const XEvent &event) {
    // The selector is tested first because it overlaps the cells; otherwise a press on it would
    // pick a level instead of starting a drag.
    if (selector_ != nullptr && selector_->HitTest(event.GetWhere())) {
        return selector_->HandleMouseDown(event);
    }
    if (slide_ != nullptr) {
        slide_->SetLevel(LevelAt(event.GetWhere().x), 1, 1);
    }
    return true;
}

void GrossSlideBar::MoveTo(const XPoint &point) {
    XSpriteAnimation::MoveTo(point);
    PlaceSelector();
}

void GrossSlideBar::OffsetBy(int32_t dx, int32_t dy) {
    XSpriteAnimation::OffsetBy(dx, dy);
    PlaceSelector();
}

void GrossSlideBar::SetOrder(int32_t order) {
    XSpriteAnimation::SetOrder(order);
    if (selector_ != nullptr) {
        selector_->SetOrder(order + 1);
    }
}

void GrossSlideBar::SetVisible(bool visible) {
    XSpriteAnimation::SetVisible(visible);
    if (selector_ != nullptr) {
        selector_->SetVisible(visible);
    }
}
