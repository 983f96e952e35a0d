/*
 * Holds one counted reference to a picture and paints the picture, or black, into the damage it is
 * asked to draw. Setting a picture raises needsRedraw_; Compose turns that flag into a damaged
 * rectangle and clears it, so one change is reported once. Draw does not look at the flag and
 * paints whatever damage it is given.
 */
#include "framework/display/XBackgroundLayer.h"

#include "framework/media/XDamage.h"
#include "framework/media/XDrawPixelsFunctor.h"
#include "framework/media/XDrawer.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"
#include "platform/Exceptions.h"

namespace {

// The damage reported when there is no picture to give bounds, 16384 pixels each way.
constexpr XRect kEverywhere(0, 0, 0x4000, 0x4000);

} // namespace

XBackgroundLayer::XBackgroundLayer(XLayer *above, XImageResource *picture)
    : XLayer(nullptr, above), picture_(picture) {
    kind_ = kBackgroundLayerKind;
}

XBackgroundLayer::XBackgroundLayer(XLayer *above, int32_t pictureId) : XLayer(nullptr, above) {
    kind_ = kBackgroundLayerKind;
    SetPictureID(pictureId);
}

XBackgroundLayer::~XBackgroundLayer() {
    if (picture_ != nullptr) {
        picture_->Release();
        picture_ = nullptr;
    }
}

void XBackgroundLayer::SetPicture(XImageResource *picture) {
    if (picture_ != nullptr) {
        // The held reference goes before the new one is stored, so passing the current picture
        // again needs a reference added for the call.
        picture_->Release();
    }
    picture_ = picture;
    needsRedraw_ = 1;
}

void XBackgroundLayer::SetPictureID(int32_t id) {
    XImageResource *picture = nullptr;
    if (id >= 1) {
        try {
            picture = GetImageResource(id);
        } catch (const CException &) {
            picture = nullptr;
        }
    }
    // Reached after a failed load too, so a bad id drops the old picture and leaves black instead
    // of keeping what was there.
    SetPicture(picture);
}

XImageResource *XBackgroundLayer::GetPicture() {
    if (picture_ != nullptr) {
        picture_->AddRef();
    }
    return picture_;
}

void XBackgroundLayer::Compose(XDamage &damage) {
    if (needsRedraw_ != 0) {
        damage.AddRect(picture_ != nullptr ? picture_->GetBounds() : kEverywhere);
        needsRedraw_ = 0;
    }
}

void XBackgroundLayer::PictureUnpacked(XPixelMap &, const XPoint &) {}

void XBackgroundLayer::Draw(XDrawer &drawer, const XDamage &damage) {
    try {
        if (picture_ == nullptr) {
            damage.ForEachRectDo(
                [&drawer](const XRect &rect) { drawer.FillRect(rect, XRGBColor(0, 0, 0), 0); });
            return;
        }
        XImageResourceHolder hold(picture_);
        picture_->AddRef();
        XLocker lock(picture_->GetResource());
        if (auto *mapDrawer = dynamic_cast<XPixelMapDrawer *>(&drawer)) {
            // Unpacked straight into the buffer, with no copy in between.
            XPixelMap &map = mapDrawer->GetTarget();
            const XPoint origin = drawer.GetOrigin();
            const XRect pictureBounds = picture_->GetBounds();
            damage.ForEachRectDo([&](const XRect &rect) {
                const XRect source = rect.Intersect(pictureBounds);
                // The source is in the picture's coordinates and dest in the buffer's: with an
                // origin of (10, 0), x 5 of the picture lands at 15. Parts outside the buffer are
                // cut off here.
                const XRect dest = (source + origin).Intersect(map.GetBounds());
                if (dest.IsEmpty()) {
                    return;
                }
                // The origin is taken off the clipped corner again, so the source starts at the
                // pixel that belongs there even when clipping moved the corner.
                picture_->DrawClipped(map, XRect(dest.TopLeft() - origin, dest.Size()), dest);
            });
            PictureUnpacked(map, origin);
        } else {
            XPixelMap decoded(hold.Get()->GetSize());
            picture_->DrawInto(decoded, XPoint(0, 0));
            // Called before the copy, so whatever an override changes in the map reaches the
            // drawer.
            PictureUnpacked(decoded, XPoint(0, 0));
            XDrawPixelsFunctor copy(drawer, decoded);
            damage.ForEachRect(copy);
        }
    } catch (const CException &) {
        // The damaged area keeps what it held.
    }
}
