/*
 * Replaces only the pointer point of an animation target; the typed pointer is kept beside the
 * base's because GetTracksBounds needs it.
 */
#include "framework/controls/XScanSequenceAnimationRef.h"

#include "framework/display/XSequenceAnimation.h"

XScanSequenceAnimationRef::XScanSequenceAnimationRef(XSequenceAnimation *animation)
    : XScanAnimationRef(animation), sequence_(animation) {}

void XScanSequenceAnimationRef::GetPoint(XPoint &point) const {
    XRect tracks;
    sequence_->GetTracksBounds(tracks);
    point = PointerPointOf(tracks);
}
