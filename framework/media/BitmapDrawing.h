#pragma once
// Two drawing services of the shell: tiling a bitmap over an area (the main frame's background)
// and drawing a bitmap at a point (the splash window). Each answers false on any failed load or
// context and then draws nothing.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "framework/core/XSize.h"

#include <cstdint>

class CDibG;
class CPalId;

namespace platform {
class DeviceContext;
}

// Tiles the program's bitmap resource `bitmapId` over the area, the tiles aligned so that one
// would start at `origin`. False when the bitmap cannot be had.
bool TileBitmap(platform::DeviceContext *dc, const XRect &area, int32_t bitmapId,
                const XPoint &origin);
// The same with a loaded bitmap.
bool TileDib(platform::DeviceContext *dc, const XRect &area, CDibG &tile, const XPoint &origin);
// Where the first tile goes: the area's corner less the origin's remainders of the tile size.
XPoint FirstTilePosition(const XRect &area, const XPoint &origin, const XSize &tileSize);

// Draws the program's bitmap resource at the point with the raster operation (only SRCCOPY
// copies), through the palette when one is given.
bool DrawBitmapResource(platform::DeviceContext *dc, const XPoint &point, int32_t bitmapId,
                        uint32_t rasterOp, CPalId *palette);
bool DrawBitmap(platform::DeviceContext *dc, const XPoint &point, CDibG &bitmap, uint32_t rasterOp,
                CPalId *palette);
