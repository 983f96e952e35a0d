/*
 * Holds a pixel map locked while its address and row step are in use, and fills clipped rectangles
 * with one byte value.
 */
#include "text/PixMapBitsLock.h"

#include "framework/media/XPixelMap.h"

#include <cstring>

PixMapBitsLock::PixMapBitsLock(XPixelMap &map) : map_(map) {
    // The lock comes first: the address and row step below are read while it is held.
    map_.Lock();
    bits_ = map_.GetBits();
    rowBytes_ = map_.GetRowBytes();
}

PixMapBitsLock::~PixMapBitsLock() {
    map_.Unlock();
}

void FillPixMapRect(XPixelMap &map, const XRect &rect, uint8_t value, const XRect *clip) {
    XRect area = rect.Intersect(map.GetBounds());
    if (clip != nullptr) {
        area = area.Intersect(*clip);
    }
    // An empty cut returns before the map is locked.
    if (area.IsEmpty()) {
        return;
    }
    XLocker lock(map);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // Each row by its own address: the rows may run bottom-up.
        if (uint8_t *row = map.GetPixelAddress(area.left, y)) {
            std::memset(row, value, static_cast<size_t>(area.Width()));
        }
    }
}
