#pragma once
// Where the game's screen goes in a larger area, and the scaling of its pixels.
//
// With auto size on, the screen is shown at the largest whole factor that fits the area (at
// least 1), centred; off, at 1:1, centred. Pixels are repeated (nearest neighbour): the game's
// art is drawn for its own size and must stay sharp.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>

namespace platform::qt {

struct ScreenPlacement {
    int factor = 1;
    QPoint origin; // top-left of the scaled screen in the area
};

ScreenPlacement PlaceScreen(const QSize &area, const QSize &screen, bool autoSize);

// An 8-bit screen and the true colour (0x00RRGGBB) of each pixel value.
struct IndexedScreen {
    const uint8_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0; // bytes from one row to the next
    std::array<uint32_t, 256> lookup{};
};

// The screen's pixels inside `area` (screen pixels), looked up and each repeated `factor` times
// across and down, in one pass into `out`, which keeps the rest. `out` is made the right size
// (RGB32) when it is not, and then the whole screen is converted. Answers how many screen
// pixels were converted.
int64_t ScaleIndexed(const IndexedScreen &screen, int factor, QRect area, QImage &out);
// The same conversion written in place into `target` (a window's backing store) with the scaled
// screen's top-left at `origin`: exactly the scaled pixels in `dest` (scaled coordinates),
// nothing else of `target`. Answers the screen pixels converted (those partly under `dest`
// included), or -1, with nothing written, when `target` cannot take the whole scaled screen
// there (see CanScaleInto).
int64_t ScaleIndexedInto(const IndexedScreen &screen, int factor, QRect dest, QImage &target,
                         QPoint origin);
// Whether `target` is 32-bit, at one pixel a device pixel, and holds `scaled`.
bool CanScaleInto(const QImage &target, const QRect &scaled);

} // namespace platform::qt
