/*
 * Keeps a dragged animation's place in its layer as two values, its order and the animation at the
 * next index, and restores it from them. Lift fills both and Drop reads them, so Lift has to run
 * first. The pointer's state is tracked apart from this, through ShowCursor.
 */
#include "text/CTextSpriteTracker.h"

#include "framework/display/XAnimation.h"
#include "framework/display/XAnimationLayer.h"

namespace {

int32_t IndexIn(const XAnimationLayer &layer, const XAnimation *animation) {
    for (int32_t i = 0; i < layer.GetAnimationCount(); ++i) {
        if (layer.GetAnimationByIndex(i) == animation) {
            return i;
        }
    }
    return -1;
}

} // namespace

CTextSpriteTracker::CTextSpriteTracker(const XEvent &press, XAnimation *animation, bool hideMouse)
    : XAnimationTracker(animation, press, hideMouse, true) {}

CTextSpriteTracker::~CTextSpriteTracker() {
    // mouseHidden_ follows the last ShowCursor call, so a pointer that a release has already shown
    // is not shown a second time.
    if (mouseHidden_) {
        ShowCursor(true);
    }
}

void CTextSpriteTracker::ShowCursor(bool show) {
    XAnimationTracker::ShowCursor(show);
    mouseHidden_ = !show;
}

void CTextSpriteTracker::Lift() {
    XAnimation *animation = GetAnimation();
    savedOrder_ = animation->GetOrder();
    savedFollower_ = nullptr;
    if (XAnimationLayer *layer = animation->GetLayer()) {
        const int32_t index = IndexIn(*layer, animation);
        if (index >= 0) {
            savedFollower_ = layer->GetAnimationByIndex(index + 1);
        }
    }
}

void CTextSpriteTracker::Drop() {
    XAnimation *animation = GetAnimation();
    animation->SetOrder(savedOrder_);
    XAnimationLayer *layer = animation->GetLayer();
    if (layer == nullptr) {
        return;
    }
    // The follower may have left the layer during the drag, so its pointer is just compared until
    // the layer is found to hold it.
    if (savedFollower_ != nullptr && IndexIn(*layer, savedFollower_) >= 0) {
        layer->PlaceInFrontOf(animation, savedFollower_);
    } else {
        layer->BringToFront(animation);
    }
}
