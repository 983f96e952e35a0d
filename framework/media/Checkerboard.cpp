/*
 * Zeroes alternate pixels in place, holding the map's locker meanwhile.
 */
#include "framework/media/Checkerboard.h"

#include "framework/media/XPixelMap.h"
#include "framework/media/ZRaster.h"

void MaskCheckerboard(XPixelMap &map) {
    XLocker locker(map);
    const ZRaster raster = ZRaster::Of(map.GetPixelRows());
    if (!raster.IsValid()) {
        return;
    }
    for (int32_t y = 0; y < raster.height; ++y) {
        uint8_t *row = raster.Pixel(0, y);
        // Row 0 starts at x = 1, row 1 at x = 0.
        for (int32_t x = 1 - (y & 1); x < raster.width; x += 2) {
            row[x] = 0;
        }
    }
}
