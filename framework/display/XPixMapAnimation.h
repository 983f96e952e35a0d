#pragma once
// XPixMapAnimation: an animation that shows a pixel map, owned or borrowed, for painted or
// generated pictures. With bit 0 of the copy mode set, pixels of index 0 are transparent: they
// are not drawn and not hit.

#include "framework/core/XSize.h"
#include "framework/display/XAnimation.h"

class XPixelMap;

class XPixMapAnimation : public XAnimation {
public:
    // A new blank map of the size, owned.
    XPixMapAnimation(const XPoint &size, XAnimationLayer *layer);
    // The image of the id, owned; CResourceException when there is none.
    XPixMapAnimation(int32_t imageID, XAnimationLayer *layer);
    XPixMapAnimation(XPixelMap *map, bool owned, XAnimationLayer *layer);
    ~XPixMapAnimation() override;

    // Deletes the old map when owned; no damage.
    void SetPixMap(XPixelMap *map, bool owned);
    XPixelMap *GetPixelMap() const { return map_; }
    // The map takes the image's size and picture; no damage. CResourceException when there is
    // no image of the id.
    void LoadImage(int32_t imageID);
    // The map's size under the scales.
    XSize GetScaledSize() const;
    virtual void SetCopyMode(int32_t mode);
    int32_t GetCopyMode() const { return copyMode_; }
    bool IsOwned() const { return owned_ != 0; }

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    bool HitTest(const XPoint &point) override;

private:
    XPixelMap *map_ = nullptr;
    int32_t copyMode_ = 1;
    int32_t owned_ = 0;
};
