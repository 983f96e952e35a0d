/*
 * Shows a pixel map at an animation's position and scale. GetScaledSize turns the map's size and
 * the two scales into the size that GetBounds, Draw and HitTest share, so the drawn area and the
 * hit area agree. The map pointer goes with an ownership flag, and the two change together.
 * Replacing the picture causes no redraw, so callers must invalidate for themselves.
 */
#include "framework/display/XPixMapAnimation.h"

#include "framework/media/XDrawer.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"
#include "platform/Exceptions.h"

#include <memory>

namespace {

const XFixed kOne(1);

// Sizes are cut to 16 bits before and after scaling, so dimensions must stay within 32767. A scale
// of exactly 1 skips the fixed-point product.
int32_t ScaleDimension(const XFixed &scale, int32_t dimension) {
    const auto size = static_cast<int16_t>(dimension);
    if (scale == kOne) {
        return size;
    }
    return static_cast<int16_t>((scale * size).ToLong());
}

} // namespace

XPixMapAnimation::XPixMapAnimation(const XPoint &size, XAnimationLayer *layer)
    : XAnimation(layer), map_(new XPixelMap(XSize(size.x, size.y))), owned_(1) {}

XPixMapAnimation::XPixMapAnimation(int32_t imageID, XAnimationLayer *layer)
    : XAnimation(layer), map_(new XPixelMap(imageID)), owned_(1) {}

XPixMapAnimation::XPixMapAnimation(XPixelMap *map, bool owned, XAnimationLayer *layer)
    : XAnimation(layer), map_(map), owned_(owned ? 1 : 0) {}

XPixMapAnimation::~XPixMapAnimation() {
    // Done while map_ is still set, because GetBounds takes its size from the map and would report
    // an empty one afterwards.
    XAnimation::Invalidate(false);
    if (owned_ != 0) {
        delete map_;
    }
    map_ = nullptr;
}

void XPixMapAnimation::SetPixMap(XPixelMap *map, bool owned) {
    // Passing the map already held keeps it alive and changes just the ownership.
    if (owned_ != 0 && map_ != map) {
        delete map_;
    }
    map_ = map;
    owned_ = owned ? 1 : 0;
}

void XPixMapAnimation::LoadImage(int32_t imageID) {
    XImageResourceHolder image(GetImageResource(imageID));
    const XSize size(image->GetWidth(), image->GetHeight());
    if (map_ == nullptr) {
        map_ = new XPixelMap(size);
        owned_ = 1;
    } else {
        // A borrowed map is resized and painted in place, so its owner sees the new picture too.
        map_->Resize(size);
    }
    image->DrawInto(*map_, XPoint(0, 0));
}

XSize XPixMapAnimation::GetScaledSize() const {
    if (map_ == nullptr) {
        return XSize(0, 0);
    }
    return XSize(ScaleDimension(xScale_, map_->GetWidth()),
                 ScaleDimension(yScale_, map_->GetHeight()));
}

void XPixMapAnimation::SetCopyMode(int32_t mode) {
    if (mode != copyMode_) {
        copyMode_ = mode;
        Invalidate(false);
    }
}

void XPixMapAnimation::GetBounds(XRect &bounds) const {
    bounds = XRect(position_, GetScaledSize());
}

void XPixMapAnimation::Draw(XDrawer &drawer, const XRect &clip) {
    if (map_ == nullptr) {
        return;
    }
    try {
        // Locking inside the try lets a map that cannot be locked skip its drawing as well.
        XLocker lock(*map_);
        drawer.CopyPixMap(*map_, map_->GetBounds(), GetBoundsRect(), &clip,
                          static_cast<uint32_t>(copyMode_));
    } catch (const CException &) {
        // Nothing is drawn; the other animations still are.
    }
}

bool XPixMapAnimation::HitTest(const XPoint &point) {
    if (!XAnimation::HitTest(point)) {
        return false;
    }
    if ((copyMode_ & 1) == 0 || map_ == nullptr) {
        return true;
    }
    XLocker lock(*map_);
    // The point is made relative to the animation, and the scaled size goes along so that it can
    // be mapped back to a pixel of the unscaled map.
    return !map_->IsTransparentAtScaled(point - position_, GetScaledSize());
}
