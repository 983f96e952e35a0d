#pragma once
// CTextSpriteAnimation: the animation that shows a picture made at run time, a pixel-map sprite
// whose map comes from a PixelMapCreator. It is the base of every text box and text button.
//
// It lives on the text animation layer of the current pane (none without a current pane), draws
// its sprite at its position, and is hit by the sprite's opaque pixels (or, with the rectangle
// hit flag, anywhere in its bounds). An optional clip rectangle limits its drawing, its hit
// test and its visible bounds. A draggable sprite follows a press whose modifier key matches
// its trigger mode (0 none needed, 1 Shift, 2 Control, 3 Alt; any other never) with a
// CTextSpriteTracker.
//
// Its bounds are the position with the sprite's size, kept in step with the position; a hidden
// sprite has empty bounds.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/display/PixMapSprite.h"
#include "framework/display/XAnimation.h"

#include <cstdint>
#include <memory>

class XPixelMap;

// What makes a text sprite's picture: a new map of the right size (none in the base), and the
// same picture drawn again into an existing map (nothing in the base). The sprite's data owns
// it.
class PixelMapCreator : public PixMapSource {
public:
    virtual XPixelMap *CreatePixelMap() { return nullptr; }
    virtual void RedrawPixelMap(XPixelMap &) {}

    XPixelMap *Make() final { return CreatePixelMap(); }
    void Draw(XPixelMap &map) final { RedrawPixelMap(map); }
};

class CTextSpriteAnimation : public XAnimation {
public:
    static constexpr int16_t kTriggerNone = 0;
    static constexpr int16_t kTriggerShift = 1;
    static constexpr int16_t kTriggerControl = 2;
    static constexpr int16_t kTriggerAlt = 3;

    // Sprite id -1 asks for a fresh id; the creator goes to the sprite's data (deleted at once
    // when the id's data exists already).
    CTextSpriteAnimation(const XPoint &position, int32_t spriteId, PixelMapCreator *creator,
                         int32_t draggable, int16_t triggerMode);
    // Erases itself first.
    ~CTextSpriteAnimation() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void OffsetBy(int32_t dx, int32_t dy) override;
    void MoveTo(const XPoint &point) override;
    void GetBounds(XRect &bounds) const override;
    bool HitTest(const XPoint &point) override;
    // Starts a drag (and answers true) when draggable and the trigger key is down.
    bool HandleMouseDown(const XEvent &event) override;
    // 1 when the size changed: the map is resized (drawn again with redraw) and the old and
    // new bounds are damaged; 0 and no damage for the present size.
    virtual int SetSpriteSize(const XPoint &size, bool redraw);
    // The bounds, narrowed by the clip rectangle when there is one.
    virtual XRect GetVisibleBounds() const;

    // None drops it; the rectangle is kept normalised.
    void SetClipRect(const XRect *rect);
    const XRect *GetClipRect() const { return clipRect_.get(); }
    void SetRectHit(bool rectHit) { rectHit_ = rectHit ? 1 : 0; }
    void SetTransferMode(int32_t mode) { transferMode_ = mode; }
    void SetDraggable(int32_t draggable) { draggable_ = draggable; }
    void SetTriggerMode(int16_t mode) { triggerMode_ = mode; }
    int32_t GetTransferMode() const { return transferMode_; }
    int16_t GetTriggerMode() const { return triggerMode_; }
    bool IsDraggable() const { return draggable_ == 1; }

    PixMapSprite &GetSprite() { return sprite_; }
    XPixelMap *GetPixelMap() const { return sprite_.GetPixelMap(); }
    XPoint GetSpriteSize();

protected:
    // Whether the event holds the key the trigger mode asks for.
    bool TriggerKeyDown(const XEvent &event) const;

    int32_t draggable_;
    int32_t transferMode_ = 1;
    XRect bounds_;
    std::unique_ptr<XRect> clipRect_;
    PixMapSprite sprite_;
    int32_t rectHit_ = 0;
    int16_t triggerMode_;
};
