/*
 * Lets an animation take part in a text's flow: its bounds give the size, and drawing only moves
 * it, leaving the pixel map and clip unused.
 */
#include "text/EmbedAnimation.h"

#include "framework/display/XAnimation.h"

namespace {

const uint32_t kAnimationKind = MakeFourCharCode("anim");

} // namespace

EmbedAnimation::EmbedAnimation() = default;

EmbedAnimation::EmbedAnimation(XAnimation *animation, int16_t horizontalOffset, int16_t descent)
    : EmbedObj(kAnimationKind, horizontalOffset, descent), animation_(animation) {}

EmbedAnimation::~EmbedAnimation() = default;

void EmbedAnimation::GetSize(XPoint &size) const {
    size = XPoint();
    if (animation_ != nullptr) {
        XRect bounds;
        animation_->GetBounds(bounds);
        size = XPoint(bounds.Width(), bounds.Height());
    }
}

void EmbedAnimation::Draw(const XPoint &topLeft, const XPoint &origin, XPixelMap &, const XRect *) {
    if (animation_ == nullptr) {
        return;
    }
    // The origin turns target coordinates into layer coordinates: (10, 5) with origin (100, 40)
    // gives (110, 45). An animation already there is not moved again.
    const XPoint place = topLeft + origin;
    if (animation_->GetPosition() != place) {
        animation_->MoveTo(place);
    }
}
