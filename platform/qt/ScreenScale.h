#pragma once
// Where the game's screen goes in a larger area, and the scaling of its pixels.
//
// With auto size on, the screen is shown at the largest whole factor that fits the area (at
// least 1), centred; off, at 1:1, centred. Pixels are repeated (nearest neighbour): the game's
// art is drawn for its own size and must stay sharp.

#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <vector>

namespace platform::qt {

struct ScreenPlacement {
    int factor = 1;
    QPoint origin; // top-left of the scaled screen in the area
};

ScreenPlacement PlaceScreen(const QSize &area, const QSize &screen, bool autoSize);

// The 0x00RRGGBB pixels of a width x height screen, each repeated `factor` times across and
// down, into `out` (made the right size, RGB32, when it is not).
void ScaleRgb(const std::vector<uint32_t> &pixels, int width, int height, int factor, QImage &out);

} // namespace platform::qt
