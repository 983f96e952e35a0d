/*
 * Moves a rectangle one tick at a time, in to nothing and out again. Start must come before
 * Advance, which uses the rectangle unchecked.
 */
#include "activities/rebus/media/MediaZoom.h"

void MediaZoom::Start(const XRect &bounds, bool continues) {
    rect_ = std::make_unique<XRect>(bounds);
    shrinking_ = true;
    continues_ = continues;
}

MediaZoom::Tick MediaZoom::Advance(const XRect &bounds, int32_t step) {
    if (shrinking_ && rect_->Height() > 0) {
        rect_->Inflate(-step, -step);
        if (rect_->Height() <= 0) {
            *rect_ = XRect();
            shrinking_ = false;
            return Tick::Emptied;
        }
        return Tick::Shrank;
    }
    if (rect_->Width() < bounds.Width()) {
        rect_->Inflate(step, step);
        // Emptying the rectangle lost its place, so each growth step centres it again.
        rect_->CenterIn(bounds);
        return Tick::Grew;
    }
    rect_.reset();
    return Tick::Done;
}
