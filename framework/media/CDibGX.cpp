/*
 * Gives an 8-bit buffer a place on a surface. One stored position serves the bounds, the hit tests
 * and the drawing, so moving the buffer moves all three together. Hit tests and draws add the
 * caller's offset to that position without changing it, and the palette draw wraps the plain one.
 */
#include "framework/media/CDibGX.h"

#include "framework/media/CPalId.h"
#include "platform/PaletteDisplay.h"

#include <string>

CDibGX::CDibGX(int32_t tag) : CDibG(1), tag_(tag) {}

XRect CDibGX::GetBounds() const {
    return XRect(position_, GetSize());
}

void CDibGX::LoadDibResource(int32_t number, CPalId *palette) {
    LoadBitmap(("#" + std::to_string(number)).c_str(), palette);
}

bool CDibGX::HitTest(int32_t x, int32_t y, bool pixelTest) const {
    return HitTestAt(x, y, 0, 0, pixelTest);
}

bool CDibGX::HitTestAt(int32_t x, int32_t y, int32_t offsetX, int32_t offsetY,
                       bool pixelTest) const {
    const XPoint origin = position_ + XPoint(offsetX, offsetY);
    if (!XRect(origin, GetSize()).Contains(XPoint(x, y))) {
        return false;
    }
    // The point goes back to buffer coordinates: with the origin at (110, 50), point (115, 52)
    // reads pixel (5, 2).
    return !pixelTest || GetPixel(x - origin.x, y - origin.y) != 0;
}

int32_t CDibGX::DrawWithPalette(platform::DeviceContext *dc, int32_t offsetX, int32_t offsetY) {
    if (dc == nullptr) {
        return 0;
    }
    CPalId *palette = GetPalette();
    platform::PaletteHandle previous =
        dc->SelectPalette(palette != nullptr ? palette->GetHandle() : nullptr, false);
    dc->RealizePalette();
    const int32_t result = DrawAtOffset(dc, offsetX, offsetY);
    // The earlier palette returns only after the draw, which needs the realised colours.
    dc->SelectPalette(previous, false);
    return result;
}

int32_t CDibGX::DrawAtOffset(platform::DeviceContext *dc, int32_t offsetX, int32_t offsetY) {
    return DrawAt(dc, position_ + XPoint(offsetX, offsetY));
}

CDibBuffer::CDibBuffer()
    : CDibGX(0),
      background_(XRGBColor::FromColorRef(platform::GetSysColor(platform::COLOR_BTNFACE))) {}
