/*
 * Presses the sprite at the very point the pointer shows, offset included, with no conversion,
 * then ends the tracker if the press made one.
 */
#include "framework/controls/XScanStaticSpriteRef.h"

#include "framework/core/XEvent.h"
#include "framework/media/XSprite.h"
#include "framework/media/XStaticSprite.h"

void XScanStaticSpriteRef::GetPoint(XPoint &point) const {
    point = PointerPointOf(sprite_->GetBounds());
}

void XScanStaticSpriteRef::Activate() {
    XPoint point;
    GetPoint(point);
    const XEvent press = MakePress(point);
    sprite_->MouseDown(press);
    FinishTracker(press);
}
