#pragma once
// XStaticLayer: the buffered layer of the sprites that stand still on a screen (XStaticSprite).
// The sprites are kept front to back; composing draws them back to front over each damaged
// rectangle, and a press goes to the front-most sprite under the point that takes it, else to
// the layer below. The layer deletes the sprites still in it when it dies.
//
// It is what a static sprite knows as its layer: the sprite joins it when made, leaves it when
// destroyed, and reports the areas it covers (redraw damage) and leaves (erase damage).

#include "framework/display/XBufferedLayer.h"
#include "framework/display/XStaticHitTestFilter.h"
#include "framework/media/XSprite.h"
#include "framework/media/XStaticSprite.h"

#include <memory>
#include <vector>

class XStaticLayer : public XBufferedLayer, public MStaticSpriteLayer {
public:
    XStaticLayer(XLayerPane &pane, bool isScreen, XLayer *below, XLayer *above);
    XStaticLayer(const XSize &size, XLayer *below, XLayer *above);
    ~XStaticLayer() override;

    int HandleMouseDown(const XEvent &event) override;
    void DrawContent(const XDamage &damage) override;

    // In front of the others.
    void AddSprite(XStaticSprite *sprite);
    // Nothing when the sprite is not here.
    void RemoveSprite(XStaticSprite *sprite);
    void BringSpriteToFront(XStaticSprite *sprite);
    // Directly behind the other, or at the back without one; nothing when the sprite is not
    // here.
    void PlaceSpriteBehind(XStaticSprite *sprite, XStaticSprite *other);
    // The front-most sprite the filter (default: the layer's) accepts at the point.
    XStaticSprite *FindSpriteAt(const XPoint &point, XStaticHitTestFilter *filter = nullptr);
    XStaticHitTestFilter &GetHitTestFilter();
    void SetHitTestFilter(std::unique_ptr<XStaticHitTestFilter> filter);
    int32_t GetSpriteCount() const { return static_cast<int32_t>(sprites_.size()); }
    // Counted from the front; none out of range.
    XStaticSprite *GetSpriteByIndex(int32_t index) const;

    // MStaticSpriteLayer.
    void AddStaticSprite(XStaticSprite *sprite) override { AddSprite(sprite); }
    void RemoveStaticSprite(XStaticSprite *sprite) override { RemoveSprite(sprite); }
    void InvalidateCovered(const XRect &rect) override { AddDamage(rect); }
    void InvalidateLeft(const XRect &rect) override { AddEraseDamage(rect); }

private:
    int32_t IndexOf(const XStaticSprite *sprite) const;

    std::vector<XStaticSprite *> sprites_;
    std::unique_ptr<XStaticHitTestFilter> hitFilter_;
};
