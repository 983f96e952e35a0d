/*
 * Makes a flag pressable with or without a picture and turns a press into a level choice on its
 * slide.
 */
#include "activities/cluecentral/clues/CFlagAnimation.h"

#include "activities/services/slides/GrossSlide.h"
#include "framework/core/XRect.h"

CFlagAnimation::CFlagAnimation(const XPoint &size, int16_t mystery, GrossSlide *slide)
    : XSpriteAnimation(slide->GetLayer()), size_(size), mystery_(mystery), slide_(slide) {}

bool CFlagAnimation::HitTest(const XPoint &point) {
    if (GetSpriteID() != 0) {
        return XSpriteAnimation::HitTest(point);
    }
    // With sprite 0 the stored size stands in for the picture: a 40 by 30 flag at (76, 138)
    // reaches to (116, 168).
    return XRect(position_.x, position_.y, position_.x + size_.x, position_.y + size_.y)
        .Contains(point);
}

bool CFlagAnimation::HandleMouseDown(const XEvent &) {
    slide_->SetLevel(mystery_, 1, 0);
    return true;
}
