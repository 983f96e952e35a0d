#pragma once
// Three drawing services of the shell: tiling a bitmap over an area (the main frame's
// background), drawing a bitmap at a point (the splash window), and invalidating or updating a
// tree of windows (the splash window). Each answers false on any failed load or context and then
// draws nothing.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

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

// A window of the shell as RefreshWindows walks it.
class MRefreshWindow {
public:
    virtual ~MRefreshWindow() = default;
    virtual MRefreshWindow *GetFirstChild() = 0;
    virtual MRefreshWindow *GetNextSibling() = 0;
    // Marks the whole window for repainting, erasing it first when asked.
    virtual void Invalidate(bool erase) = 0;
    // Handles the window's pending paint at once.
    virtual void Update() = 0;
};

inline constexpr uint32_t kRefreshInvalidate = 0x1;
inline constexpr uint32_t kRefreshUpdate = 0x2;
inline constexpr uint32_t kRefreshActiveView = 0x100; // start at the main frame's active view
inline constexpr uint32_t kRefreshSkipStart = 0x200;  // leave the start window itself alone

// The shell's windows that RefreshWindows starts from when it is given none; null when absent.
void SetRefreshRoots(MRefreshWindow *mainWindow, MRefreshWindow *activeView);

// Invalidates (flag 1) and/or updates (flag 2) the window and, while depth is -1 or above 1, its
// descendants with depth - 1 (-1 stays -1). The start is the given window or the main window,
// or with flag 0x100 the active view; flag 0x200 skips the start window but not its children.
void RefreshWindows(MRefreshWindow *window, uint32_t flags, int32_t depth);
