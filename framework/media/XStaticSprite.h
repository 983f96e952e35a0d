#pragma once

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"

#include <cstdint>
#include <memory>

struct XEvent;
class XPixelMap;
class XSprite;

class XStaticSprite;

// What a static sprite asks of the static layer that shows it.
class MStaticSpriteLayer {
public:
    virtual ~MStaticSpriteLayer() = default;
    virtual void AddStaticSprite(XStaticSprite *sprite) = 0;
    // Nothing when the sprite is not in the layer.
    virtual void RemoveStaticSprite(XStaticSprite *sprite) = 0;
    // The part of the rectangle inside the layer is now covered by a sprite: redraw it.
    virtual void InvalidateCovered(const XRect &rect) = 0;
    // The sprite leaves the rectangle: redraw it from what lies beneath, and as covered.
    virtual void InvalidateLeft(const XRect &rect) = 0;
};

// A still sprite at a point of a static layer. It reports the areas it covers and leaves when it
// moves or changes picture; its bounds are where the frame is drawn: its position moved by the
// frame's origin, over the frame's size.
class XStaticSprite {
public:
    explicit XStaticSprite(MStaticSpriteLayer *layer = nullptr);
    virtual ~XStaticSprite();
    XStaticSprite(const XStaticSprite &) = delete;
    XStaticSprite &operator=(const XStaticSprite &) = delete;

    // Limited to the clip (target coordinates) when there is one.
    virtual void DrawInto(XPixelMap &target, uint32_t mode, const XRect *clip = nullptr);
    virtual void SetFlags(int32_t flags);
    // The point relative to the position.
    virtual int32_t HitTest(int32_t x, int32_t y);
    virtual int32_t MouseDown(const XEvent &event);
    virtual void Invalidate(int32_t appearing);
    virtual void SetSpriteID(int32_t id);
    virtual void MoveTo(const XPoint &position);
    void MoveBy(int32_t dx, int32_t dy) { MoveTo(position_ + XPoint(dx, dy)); }

    int32_t GetSpriteID() const;
    XSize GetSize() const;
    XRect GetBounds() const;
    XPoint GetPosition() const { return position_; }
    int32_t GetFlags() const { return flags_; }

private:
    MStaticSpriteLayer *layer_;
    XPoint position_;
    std::unique_ptr<XSprite> sprite_;
    int32_t flags_ = 1;
};
