#pragma once
// XBufferedLayer: a layer with its own off-screen pixel map, which holds the picture of every
// layer below it with this layer's content drawn over it.
//
// Two damages say what is stale. Erase damage: the picture below must be copied up there before
// this layer draws (something of this layer went away). Redraw damage: this layer's content
// must be drawn there (over what the buffer holds). Every erase area is also a redraw area.
// Both start as the whole buffer, so the first compose draws everything. Damage is cut to the
// buffer's bounds.
//
// Compose runs bottom-up: the layers below compose first and report where their picture
// changed; this layer copies the picture below up over that area and its erase damage, then
// draws its content over everything stale, and reports the union upwards.

#include "framework/core/XRect.h"
#include "framework/core/XSize.h"
#include "framework/display/XLayer.h"
#include "framework/media/XRectListDamage.h"

#include <memory>

class XLayerPane;

class XBufferedLayer : public XLayer {
public:
    // A buffer of the pane's size, marked as the screen buffer when asked.
    XBufferedLayer(XLayerPane &pane, bool isScreen, XLayer *below, XLayer *above);
    XBufferedLayer(const XSize &size, XLayer *below, XLayer *above);
    // The given map, deleted with the layer when owned.
    XBufferedLayer(XPixelMap *buffer, bool ownsBuffer, XLayer *below, XLayer *above);
    ~XBufferedLayer() override;

    // Copies the buffer over each damaged rectangle, at the drawer's origin.
    void Draw(XDrawer &drawer, const XDamage &damage) override;
    XPixelMap *GetPixelMap() override { return buffer_; }
    // Everything must be copied up again from the new bottom.
    XLayer *GetBottomLayer() override;
    void SetBelow(XLayer *layer) override;
    int HasDamage() override;
    void Compose(XDamage &damage) override;

    virtual void AddDamage(const XRect &rect);
    virtual void AddEraseDamage(const XRect &rect);
    // Draws this layer's own content into the buffer over the damage.
    virtual void DrawContent(const XDamage &damage) = 0;
    virtual std::unique_ptr<XDamage> NewDamage();

    const XRect &GetLayerBounds() const { return bounds_; }
    const XDamage &GetEraseDamage() const { return *eraseDamage_; }
    const XDamage &GetRedrawDamage() const { return *redrawDamage_; }

protected:
    XRect bounds_;
    std::unique_ptr<XDamage> eraseDamage_;
    std::unique_ptr<XDamage> redrawDamage_;
    XPixelMap *buffer_;
    int32_t ownsBuffer_;

private:
    void InitDamage();
};
