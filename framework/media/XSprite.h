#pragma once
// XSprite: the value handle by which code holds a sprite. Each handle counts itself as a user of
// the id's registered reference (XSpriteRef, which says how references are shared, cached and
// purged).

#include "framework/core/XFixed.h"
#include "framework/core/XSize.h"
#include "framework/media/XSpriteRef.h"

#include <cstdint>

class XPixelMap;

class XSprite {
public:
    // The registered reference of the id, made and registered when there is none; then one more
    // user. CResourceException (nothing registered) when the id has no image.
    explicit XSprite(int32_t id = 0);
    XSprite(const XSprite &other);
    XSprite &operator=(const XSprite &other);
    ~XSprite();

    // Locks and unlocks the reference so that its pixel map is loaded; failures are dropped.
    void Preload();
    XSize GetSize() const { return ref_->GetSize(); }
    int32_t GetId() const { return ref_->GetId(); }
    XSpriteRef *GetRef() const { return ref_; }
    void Draw(int32_t x, int32_t y, XPixelMap &target, uint32_t mode, uint32_t flags, XFixed scale,
              const XRect *clip = nullptr);

private:
    XSpriteRef *ref_;
};

// Loads the sprite ahead of its first draw; id 0 and failures do nothing.
void PreloadSprite(int32_t id);
