/*
 * Works out the rectangle afresh on each call, so a target that is an animation is followed when
 * it moves.
 */
#include "text/CToolTipRecord.h"

#include "framework/display/XAnimation.h"

XRect CToolTipRecord::GetTargetRect() const {
    return animation != nullptr ? animation->GetBoundsRect() : area;
}
