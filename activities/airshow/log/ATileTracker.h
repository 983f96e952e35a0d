#pragma once
// ATileTracker: moves a palette tile's drag picture with the mouse; at the release the picture
// goes away and the log places the tile under the pointer.

#include "framework/display/XAnimationTracker.h"

class MLogTile;
class XSpriteAnimation;

class ATileTracker : public XAnimationTracker {
public:
    ATileTracker(MLogTile *tile, XSpriteAnimation *dragSprite, const XEvent &press);

    void TrackEnd(const XEvent &event) override;

private:
    MLogTile *tile_;
};
