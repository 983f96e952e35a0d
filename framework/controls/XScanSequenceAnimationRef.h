#pragma once
// A scan target on a sequence animation: scannable and clicked as any animation, but the
// pointer goes to the bounds of its tracks (layer pane coordinates), since the sequence
// animation's own bounds are empty.

#include "framework/controls/XScanAnimationRef.h"

class XSequenceAnimation;

class XScanSequenceAnimationRef : public XScanAnimationRef {
public:
    explicit XScanSequenceAnimationRef(XSequenceAnimation *animation);

    void GetPoint(XPoint &point) const override;

    XSequenceAnimation *GetSequenceAnimation() const { return sequence_; }

private:
    XSequenceAnimation *sequence_;
};
