#pragma once
// XSpriteAnimation: an animation that shows one frame of a sprite, by sprite id; the base of
// most animated objects of the game. A sprite id that cannot be made into a sprite gives the
// empty sprite (id 0): it draws nothing, its bounds are empty at the position, and it adds no
// damage, whatever changes.

#include "framework/display/XAnimation.h"
#include "framework/media/XSprite.h"

#include <memory>

class XSpriteAnimation : public XAnimation {
public:
    explicit XSpriteAnimation(XAnimationLayer *layer = nullptr);
    ~XSpriteAnimation() override;

    // A new handle for the id; the empty sprite when the id cannot be made into one.
    static std::unique_ptr<XSprite> MakeSpriteHandle(int32_t id);

    // Replaces the sprite (none: the empty one) and places it at (x, y), damaging both areas.
    void SetSprite(std::unique_ptr<XSprite> sprite, int32_t x, int32_t y);
    void SetSprite(std::unique_ptr<XSprite> sprite);
    void SetSpriteIDAndMoveTo(int32_t id, const XPoint &point);
    void SetSpriteID(int32_t id);
    // Changes the sprite without damage; the caller redraws.
    void ReplaceSpriteID(int32_t id);
    int32_t GetSpriteID() const;
    XSprite &GetSprite() const { return *sprite_; }
    // The frame's size under the scales.
    XSize GetFrameSize() const;
    // The copy flags the sprite is drawn with (1: index 0 is transparent).
    virtual void SetCopyMode(int32_t mode);
    int32_t GetCopyMode() const { return copyMode_; }

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void Invalidate(bool redraw) override;
    void GetBounds(XRect &bounds) const override;
    // On an opaque pixel of the frame.
    bool HitTest(const XPoint &point) override;

private:
    std::unique_ptr<XSprite> sprite_;
    int32_t copyMode_ = 1;
};
