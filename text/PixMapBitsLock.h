#pragma once
// Two small helpers of the text engine's drawing (glyphs, selection highlights, box frames):
// a scoped lock that hands out a pixel map's bits and row bytes, and a rectangle fill.

#include "framework/core/XRect.h"

#include <cstdint>

class XPixelMap;

class PixMapBitsLock {
public:
    // Locks the map for the life of the object; the address is null when the map has no pixels.
    explicit PixMapBitsLock(XPixelMap &map);
    ~PixMapBitsLock();
    PixMapBitsLock(const PixMapBitsLock &) = delete;
    PixMapBitsLock &operator=(const PixMapBitsLock &) = delete;

    // Pixel (0, 0); rows follow at the map's own row step.
    uint8_t *GetBits() const { return bits_; }
    int32_t GetRowBytes() const { return rowBytes_; }

private:
    XPixelMap &map_;
    uint8_t *bits_ = nullptr;
    int32_t rowBytes_ = 0;
};

// Fills the rectangle, cut to the map and to the clip when there is one, with the value.
void FillPixMapRect(XPixelMap &map, const XRect &rect, uint8_t value, const XRect *clip);
