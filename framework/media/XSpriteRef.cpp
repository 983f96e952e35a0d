/*
 * Carries a sprite from image resource to pixel map to screen, and decides how long each stage is
 * kept. Register reads the size and origin and holds the image; the first lock reaches MarkLoaded,
 * which turns that image into the pixel map. Drawing and hit tests share WithPixelMap for locking
 * and GetBounds for placement. The user count sets the purge level and decides whether a purge
 * strips the reference or deletes it.
 */
#include "framework/media/XSpriteRef.h"

#include "framework/core/XIdRegistry.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"
#include "platform/Exceptions.h"

namespace {

XIdRegistry<int32_t, XSpriteRef> &Registry() {
    return XIdRegistry<int32_t, XSpriteRef>::Shared();
}

const XFixed kOne(1);

bool IsUnscaled(XFixed xScale, XFixed yScale) {
    return xScale == kOne && yScale == kOne;
}

// The value passes through 16 bits, so it must lie within -32768 to 32767. A scale of 1.5 on 33
// gives 49.5, cut to 49.
int32_t ScaleOf(XFixed scale, int32_t value) {
    return (scale * static_cast<int16_t>(value)).ToLong();
}

} // namespace

XSpriteRef::XSpriteRef(int32_t id) : XPurgeable(true), id_(id) {}

XSpriteRef::~XSpriteRef() {
    Registry().Leave(id_, this);
    ReleaseImage();
}

void XSpriteRef::ReleaseImage() {
    if (image_ != nullptr) {
        XImageResource *image = image_;
        image_ = nullptr;
        image->Release();
    }
}

void XSpriteRef::Register() {
    if (!IsEmpty()) {
        // The image is fetched before the reference enters the registry, so a missing one throws
        // with nothing registered. It is kept for the first MarkLoaded to use.
        if (image_ == nullptr) {
            image_ = GetImageResource(id_);
        }
        size_ = image_->GetSize();
        origin_ = image_->GetOrigin();
        SetPurgeLevel(kUnusedSpritePurgeLevel);
    }
    Registry().Enter(id_, this);
}

void XSpriteRef::AddUser() {
    ++users_;
    if (!IsEmpty()) {
        // Only the step from no users to one changes the level, from 5 to 2; later users just
        // touch the reference.
        if (users_ == 1) {
            SetPurgeLevel(kUsedSpritePurgeLevel);
        }
        Touch();
    }
}

void XSpriteRef::ReleaseUser() {
    --users_;
    // The empty sprite stays registered when its last user leaves.
    if (users_ != 0 || IsEmpty()) {
        return;
    }
    if (!IsPurged()) {
        SetPurgeLevel(kUnusedSpritePurgeLevel); // stays cached
    } else {
        // The caller must not use the reference after this.
        delete this;
    }
}

XSize XSpriteRef::GetScaledSize(XFixed xScale, XFixed yScale) const {
    return XSize(static_cast<int16_t>(ScaleOf(xScale, size_.width)),
                 static_cast<int16_t>(ScaleOf(yScale, size_.height)));
}

XRect XSpriteRef::GetBounds(const XPoint &position, XFixed xScale, XFixed yScale) const {
    if (IsUnscaled(xScale, yScale)) {
        return XRect(position + origin_, size_);
    }
    const XPoint offset(ScaleOf(xScale, origin_.x), ScaleOf(yScale, origin_.y));
    return XRect(position + offset, GetScaledSize(xScale, yScale));
}

int32_t XSpriteRef::HitTest(int32_t x, int32_t y, XFixed xScale, XFixed yScale) {
    // A point outside the bounds is answered without loading the pixel map.
    if (!GetBounds(XPoint(0, 0), xScale, yScale).Contains(XPoint(x, y))) {
        return 0;
    }
    int32_t hit = 0;
    WithPixelMap([&](XPixelMap &map) {
        // The point is taken back to the frame's corner and tested at the size it is shown at.
        XPoint corner = origin_;
        XSize shown = size_;
        if (!IsUnscaled(xScale, yScale)) {
            corner = XPoint(ScaleOf(xScale, origin_.x), ScaleOf(yScale, origin_.y));
            shown = GetScaledSize(xScale, yScale);
        }
        // With origin (-10, -20) unscaled, the point (3, -5) becomes (13, 15) within the frame. If
        // loading fails this never runs and the answer stays 0.
        hit = map.IsTransparentAtScaled(XPoint(x, y) - corner, shown) ? 0 : 1;
    });
    return hit;
}

template <class F> void XSpriteRef::WithPixelMap(F &&use) {
    if (IsEmpty()) {
        return;
    }
    try {
        // CanPurge refuses a locked reference, so the map stays while it is in use. The handler
        // below also drops a CException thrown by the use itself.
        XLocker lock(*this);
        if (pixelMap_) {
            use(*pixelMap_);
        }
    } catch (const CException &) {
    }
}

void XSpriteRef::DrawScaled(int32_t x, int32_t y, XDrawer &drawer, const XRect *clip, uint32_t mode,
                            XFixed xScale, XFixed yScale) {
    WithPixelMap([&](XPixelMap &map) {
        drawer.DrawPixelMap(GetBounds(XPoint(x, y), xScale, yScale), map, map.GetBounds(), clip,
                            mode);
    });
}

void XSpriteRef::DrawInto(int32_t x, int32_t y, XPixelMap &target, uint32_t mode, uint32_t flags,
                          XFixed xScale, XFixed yScale, const XRect *clip) {
    WithPixelMap([&](XPixelMap &map) {
        map.CopyBits(map.GetBounds(), target, GetBounds(XPoint(x, y), xScale, yScale), clip,
                     mode | flags);
    });
}

int32_t XSpriteRef::FreePixelMap() {
    if (!pixelMap_ && !IsEmpty()) {
        return 0;
    }
    pixelMap_.reset();
    return 1;
}

bool XSpriteRef::CanPurge(void * /*context*/) const {
    return !IsLocked() && (!pixelMap_ || pixelMap_->IsPurgeable());
}

// Adds up the bytes held and frees nothing itself; MarkPurged drops the image and the pixel map.
int64_t XSpriteRef::Purge() {
    int64_t bytes = 0;
    if (pixelMap_) {
        bytes += pixelMap_->MemorySize();
    }
    if (image_ != nullptr) {
        bytes += image_->MemorySize();
    }
    return bytes;
}

void XSpriteRef::MarkPurged() {
    // The base is marked first because the reference may delete itself below. With users left, the
    // size and origin remain, so bounds can still be computed until the next lock rebuilds the
    // map.
    XPurgeable::MarkPurged();
    if (users_ > 0) {
        ReleaseImage();
        pixelMap_.reset();
    } else {
        delete this;
    }
}

void XSpriteRef::MarkLoaded() {
    if (!IsEmpty() && !pixelMap_) {
        XImageResource *image = image_ != nullptr ? image_ : GetImageResource(id_);
        // Cleared before the pixel map is made, because that takes over the counted reference even
        // when it throws; a pointer left here would be released twice. After a purge the image is
        // fetched again by id.
        image_ = nullptr;
        // The pixel map draws the image into itself and releases the image's reference, also
        // when it fails.
        pixelMap_ = std::make_unique<XPixelMap>(image);
    }
    XPurgeable::MarkLoaded();
}

// ---- The registry -----------------------------------------------------------------------------

XSpriteRef *FindSpriteRef(int32_t id) {
    return Registry().Find(id);
}

int32_t GetRegisteredSpriteCount() {
    return Registry().GetCount();
}

int32_t IsSpriteLoaded(int32_t id) {
    const XSpriteRef *ref = FindSpriteRef(id);
    return ref != nullptr && (ref->IsEmpty() || ref->GetPixelMap() != nullptr) ? 1 : 0;
}

void ReleaseUnusedSprites() {
    // Only the user count decides, so cached sprites with a loaded pixel map go as well.
    Registry().Sweep([](const XSpriteRef &ref) { return ref.GetUserCount() == 0; },
                     [](XSpriteRef *ref) { delete ref; });
}
