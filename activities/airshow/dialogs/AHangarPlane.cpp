/*
 * Cuts the clip to kWindow before the sprite draws, and skips drawing when nothing is left.
 */
#include "activities/airshow/dialogs/AHangarPlane.h"

void AHangarPlane::Draw(XDrawer &drawer, const XRect &clip) {
    const XRect inside = clip.Intersect(kWindow);
    if (!inside.IsEmpty()) {
        XSpriteAnimation::Draw(drawer, inside);
    }
}
