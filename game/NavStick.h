#pragma once
// NavStick: the boat's steering stick on the island, one picture split into a left and a right
// half at left + width / 2 (the middle column belongs to the right half). Hovering shows a hand
// pointing to the half's side (1133 left, 1132 right or outside both); a press grips (1134) and
// hands the mouse to a MultiZoneAnimTracker whose two zones push the stick that way with a
// sound and send the half's command at the release. The whole rectangle of the picture takes
// rollovers and presses, transparent corners included.

#include "framework/display/MRollover.h"
#include "framework/display/XSpriteAnimation.h"

#include <cstdint>

class XCmdTarget;

class NavStick : public XSpriteAnimation, public MRollover {
public:
    static constexpr uint32_t kRightHandCursor = 1132;
    static constexpr uint32_t kLeftHandCursor = 1133;
    static constexpr uint32_t kGripCursor = 1134;

    NavStick(XAnimationLayer *layer, int32_t restSpriteId, int32_t leftSpriteId,
             int32_t rightSpriteId, int32_t leftCommand, int32_t rightCommand, XCmdTarget *target,
             int32_t pushSound, int32_t restSound);
    ~NavStick() override;

    // 1 in the left half, 2 in the right half, 0 elsewhere.
    int16_t ZoneAt(const XPoint &point) const;

    bool HitTest(const XPoint &point) override;
    bool HandleMouseDown(const XEvent &event) override;

    int RollEnter(const XEvent &event) override;
    int RollLeave() override;
    int RollMove(const XEvent &event) override;

private:
    XRect LeftHalf() const;
    XRect RightHalf() const;

    int32_t restSpriteId_;
    int32_t leftSpriteId_;
    int32_t rightSpriteId_;
    int32_t pushSound_;
    int32_t restSound_;
    XCmdTarget *target_;
    int32_t leftCommand_;
    int32_t rightCommand_;
};
