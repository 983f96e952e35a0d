/*
 * Draws a run-length image into a pixel map through the decoder that a subclass has put in data_.
 * Both public draws cut the destination to the map's bounds and meet in Draw, which decodes
 * nothing when no rectangle or no decoder is left.
 */
#include "framework/media/XPcxBaseResource.h"

#include "framework/media/XPixelMap.h"
#include "framework/media/XResource.h"

XPcxBaseResource::XPcxBaseResource(std::unique_ptr<XResource> resource)
    : XImageResource(std::move(resource)) {}

XPcxBaseResource::~XPcxBaseResource() = default;

void XPcxBaseResource::TakeSizeFrom(const XPcxBits &data, const XPoint &origin) {
    width_ = data.GetWidth();
    height_ = data.GetHeight();
    bitsPerPixel_ = data.GetBitsPerPixel();
    origin_ = origin;
}

void XPcxBaseResource::DrawInto(XPixelMap &map, const XPoint &point) {
    // An image 20 wide drawn at x = -5 gets destination columns 0 to 15 and source columns 5 to
    // 20.
    const XRect destination = XRect(point, GetSize()).Intersect(map.GetBounds());
    Draw(map, destination - point, destination);
}

void XPcxBaseResource::DrawClipped(XPixelMap &map, const XRect &source, const XRect &destination) {
    const XRect clipped = destination.Intersect(map.GetBounds());
    Draw(map, XRect(source.TopLeft(), clipped.Size()), clipped);
}

void XPcxBaseResource::Draw(XPixelMap &map, const XRect &source, const XRect &destination) {
    if (!data_ || destination.IsEmpty()) {
        return;
    }
    // Both locks must last until Decode returns: an unlocked map hands out no pixel address.
    XLocker mapLock(map);
    XLocker resourceLock(*resource_);
    data_->SetBase(static_cast<const uint8_t *>(resource_->GetData()));
    const uint8_t *translation = GetTranslationFor(map);
    data_->Decode(map.GetPixelRows(), source, destination, translation);
}

int64_t XPcxBaseResource::MemorySize() {
    return XImageResource::MemorySize() + (data_ ? data_->MemorySize() : 0);
}
