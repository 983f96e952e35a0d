/*
 * Holds one off-screen buffer and answers every question about size, pixels and copying from it.
 * Each constructor and Resize get the buffer through MakeDib, and image construction then has the
 * image draw itself into it. Without a buffer the sizes are 0, every point is transparent and
 * copies do nothing.
 */
#include "framework/media/XPixelMap.h"

#include "framework/media/CDibG.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"

XPixelMap::XPixelMap(const XSize &size, int32_t dibFlag) {
    MakeDib(size, dibFlag);
}

XPixelMap::XPixelMap(XImageResource *image) {
    DrawImage(image);
}

XPixelMap::XPixelMap(int32_t imageId) {
    DrawImage(GetImageResource(imageId));
}

XPixelMap::~XPixelMap() = default;

void XPixelMap::MakeDib(const XSize &size, int32_t dibFlag) {
    auto dib = std::make_unique<CDibG>(dibFlag);
    dib->CreateOnDisplay(size, GetDisplayPalette());
    // The member is set only once creation has succeeded, so a throw leaves no half-made buffer
    // behind.
    dib_ = std::move(dib);
}

void XPixelMap::DrawImage(XImageResource *image) {
    if (image == nullptr) {
        throw CResourceException("A pixel map was asked to draw no image");
    }
    // The holder must exist before MakeDib, so that the image's reference is released if that or
    // the drawing throws.
    XImageResourceHolder hold(image);
    MakeDib(image->GetSize(), 0);
    image->DrawInto(*this, XPoint(0, 0));
}

// Nothing needs doing on a lock; what counts is the locked state that GetPixelAddress and
// IsPurgeable test.
void XPixelMap::DoLock(void * /*context*/) {}

void XPixelMap::DoUnlock() {}

std::unique_ptr<XPixelMap> XPixelMap::Clone() {
    auto copy = std::make_unique<XPixelMap>(GetSize(), 0);
    // With no flags, pixels of value 0 are copied too; flag 1 would leave the new buffer's own
    // pixels there.
    CopyTo(*copy, nullptr, 0);
    return copy;
}

void XPixelMap::Resize(const XSize &size) {
    // The old buffer goes first, so the two are never held together; if MakeDib throws, the map is
    // left with none.
    dib_.reset();
    MakeDib(size, 0);
}

uint8_t *XPixelMap::GetBits() {
    return GetPixelAddress(0, 0);
}

int32_t XPixelMap::GetBitsSize() const {
    return dib_ ? dib_->GetHeight() * dib_->GetRowBytes() : 0;
}

bool XPixelMap::IsTransparentAtScaled(const XPoint &point, const XSize &referenceSize) const {
    const XSize size = GetSize();
    if (referenceSize == size) {
        return IsTransparentAt(point);
    }
    if (referenceSize.width == 0 || referenceSize.height == 0) {
        return true; // nothing is shown at that size
    }
    // The product is taken in 64 bits so that it cannot overflow. Point 50 at a shown width of 200
    // is column 25 of a map 100 wide.
    const int64_t x = int64_t{point.x} * size.width / referenceSize.width;
    const int64_t y = int64_t{point.y} * size.height / referenceSize.height;
    return IsTransparentAt(XPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
}

bool XPixelMap::IsTransparentAt(const XPoint &point) const {
    // The buffer answers 0 outside itself: there is nothing to hit there.
    return !dib_ || dib_->GetPixel(point) == 0;
}

bool XPixelMap::IsPurgeable(int32_t /*level*/) const {
    return !IsLocked();
}

int32_t XPixelMap::MemorySize() const {
    return GetBitsSize();
}

XSize XPixelMap::GetSize() const {
    return dib_ ? dib_->GetSize() : XSize();
}

int32_t XPixelMap::GetWidth() const {
    return dib_ ? dib_->GetWidth() : 0;
}

int32_t XPixelMap::GetHeight() const {
    return dib_ ? dib_->GetHeight() : 0;
}

int32_t XPixelMap::GetRowBytes() const {
    return dib_ ? dib_->GetRowBytes() : 0;
}

uint8_t *XPixelMap::GetPixelAddress(int32_t x, int32_t y) {
    if (!IsLocked() || !dib_ || dib_->GetBits() == nullptr) {
        return nullptr;
    }
    return dib_->GetPixelAddress(x, y);
}

XPixelRows XPixelMap::GetPixelRows() {
    XPixelRows rows;
    rows.bits = GetPixelAddress(0, 0);
    if (rows.bits == nullptr) {
        return rows;
    }
    rows.width = dib_->GetWidth();
    rows.height = dib_->GetHeight();
    // Measuring from row 0 to row 1 gives a negative step for bottom-up rows. A single row has no
    // neighbour to measure to, so its byte count stands in; the decoder limits its writing to the
    // step's size.
    rows.rowStep = rows.height > 1 ? dib_->GetRowOffset(1) - dib_->GetRowOffset(0)
                                   : static_cast<ptrdiff_t>(dib_->GetRowBytes());
    return rows;
}

void XPixelMap::CopyBits(const XRect &source, XPixelMap &dest, const XRect &destRect,
                         const XRect *clip, uint32_t flags) const {
    if (!dib_ || !dest.dib_) {
        return;
    }
    dest.dib_->CopyBits(*dib_, destRect, source, clip, flags & 7u);
}

void XPixelMap::CopyRect(const XSize &size, XPixelMap &dest, const XPoint &destPoint,
                         const XRect *clip, uint32_t flags) const {
    CopyBits(XRect(XPoint(0, 0), size), dest, XRect(destPoint, size), clip, flags);
}

void XPixelMap::CopyTo(XPixelMap &dest, const XRect *clip, uint32_t flags) const {
    // Both rectangles are this map's bounds, so a destination of another size is cropped or partly
    // covered, not scaled to.
    CopyBits(GetBounds(), dest, GetBounds(), clip, flags);
}
