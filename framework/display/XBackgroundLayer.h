#pragma once
// XBackgroundLayer: the bottom of a layer stack. It shows one picture (an image resource),
// unpacked straight into the buffer above it wherever that buffer is stale, or black where
// there is no picture. A new picture marks the whole picture area changed, so every buffered
// layer above composes it again at the next tick.

#include "framework/core/XPoint.h"
#include "framework/display/XLayer.h"

#include <cstdint>

class XImageResource;

class XBackgroundLayer : public XLayer {
public:
    // Takes over the caller's reference of the picture (none: black).
    explicit XBackgroundLayer(XLayer *above, XImageResource *picture = nullptr);
    XBackgroundLayer(XLayer *above, int32_t pictureId);
    ~XBackgroundLayer() override;

    void Draw(XDrawer &drawer, const XDamage &damage) override;
    int HasDamage() override { return needsRedraw_; }
    void Compose(XDamage &damage) override;

    // Releases the old picture and keeps the new one, taking over the caller's reference.
    virtual void SetPicture(XImageResource *picture);
    // No picture for an id below 1 or one that names no readable image.
    void SetPictureID(int32_t id);
    // The picture with a reference added for the caller; none without one.
    XImageResource *GetPicture();

protected:
    // Called once a draw has unpacked the picture into a map: the drawer's own buffer (with
    // the picture's corner at `origin`), or a temporary map of the picture's size (origin 0, 0)
    // that is then copied over the damage. Nothing in the base.
    virtual void PictureUnpacked(XPixelMap &map, const XPoint &origin);
    // The picture without a reference for the caller; none without one.
    XImageResource *PeekPicture() const { return picture_; }
    void SetNeedsRedraw(bool redraw) { needsRedraw_ = redraw ? 1 : 0; }

private:
    XImageResource *picture_ = nullptr;
    int32_t needsRedraw_ = 1;
};
