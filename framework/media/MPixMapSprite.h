#pragma once
// A sprite that owns a pixel map which may be written while the sprite is locked (the display
// layer's PixMapSprite); DrawFrameInSprite draws through it.

#include "framework/core/XLockable.h"

class XPixelMap;

class MPixMapSprite {
public:
    virtual ~MPixMapSprite() = default;
    virtual XLockable &GetSpriteLock() = 0;
    // Valid while the sprite is locked; null when it has no pixel map.
    virtual XPixelMap *GetSpritePixelMap() = 0;
};
