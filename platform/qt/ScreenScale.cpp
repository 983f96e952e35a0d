#include "platform/qt/ScreenScale.h"

#include <algorithm>
#include <cstring>

namespace platform::qt {

ScreenPlacement PlaceScreen(const QSize &area, const QSize &screen, bool autoSize) {
    ScreenPlacement placement;
    if (autoSize && screen.width() > 0 && screen.height() > 0) {
        placement.factor =
            std::max(1, std::min(area.width() / screen.width(), area.height() / screen.height()));
    }
    const int width = screen.width() * placement.factor;
    const int height = screen.height() * placement.factor;
    placement.origin = QPoint((area.width() - width) / 2, (area.height() - height) / 2);
    return placement;
}

void ScaleRgb(const std::vector<uint32_t> &pixels, int width, int height, int factor, QImage &out) {
    factor = std::max(1, factor);
    const QSize size(width * factor, height * factor);
    if (out.size() != size || out.format() != QImage::Format_RGB32) {
        out = QImage(size, QImage::Format_RGB32);
    }
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) {
        out.fill(Qt::black);
        return;
    }
    const size_t rowBytes = static_cast<size_t>(size.width()) * sizeof(uint32_t);
    for (int y = 0; y < height; ++y) {
        const uint32_t *src = pixels.data() + static_cast<size_t>(y) * width;
        auto *first = reinterpret_cast<uint32_t *>(out.scanLine(y * factor));
        if (factor == 1) {
            for (int x = 0; x < width; ++x) {
                first[x] = src[x] | 0xFF000000u;
            }
        } else {
            uint32_t *dst = first;
            for (int x = 0; x < width; ++x) {
                const uint32_t pixel = src[x] | 0xFF000000u;
                for (int k = 0; k < factor; ++k) {
                    *dst++ = pixel;
                }
            }
        }
        for (int k = 1; k < factor; ++k) {
            std::memcpy(out.scanLine(y * factor + k), first, rowBytes);
        }
    }
}

} // namespace platform::qt
