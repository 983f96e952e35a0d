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

int64_t ScaleIndexed(const IndexedScreen &screen, int factor, QRect area, QImage &out) {
    factor = std::max(1, factor);
    const QSize size(std::max(screen.width, 0) * factor, std::max(screen.height, 0) * factor);
    const QRect whole(0, 0, screen.width, screen.height);
    if (out.size() != size || out.format() != QImage::Format_RGB32) {
        out = QImage(size, QImage::Format_RGB32);
        area = whole;
    }
    if (screen.pixels == nullptr || screen.width <= 0 || screen.height <= 0) {
        out.fill(Qt::black);
        return 0;
    }
    area &= whole;
    if (area.isEmpty()) {
        return 0;
    }
    const int left = area.left();
    const int right = area.left() + area.width();
    const size_t rowBytes = static_cast<size_t>(area.width()) * factor * sizeof(uint32_t);
    for (int y = area.top(); y < area.top() + area.height(); ++y) {
        const uint8_t *src = screen.pixels + static_cast<ptrdiff_t>(y) * screen.pitch;
        auto *first = reinterpret_cast<uint32_t *>(out.scanLine(y * factor)) + left * factor;
        if (factor == 1) {
            for (int x = left; x < right; ++x) {
                first[x - left] = screen.lookup[src[x]] | 0xFF000000u;
            }
        } else if (factor == 2) {
            uint32_t *dst = first;
            for (int x = left; x < right; ++x) {
                const uint32_t pixel = screen.lookup[src[x]] | 0xFF000000u;
                dst[0] = pixel;
                dst[1] = pixel;
                dst += 2;
            }
        } else {
            uint32_t *dst = first;
            for (int x = left; x < right; ++x) {
                const uint32_t pixel = screen.lookup[src[x]] | 0xFF000000u;
                dst = std::fill_n(dst, factor, pixel);
            }
        }
        for (int k = 1; k < factor; ++k) {
            std::memcpy(reinterpret_cast<uint32_t *>(out.scanLine(y * factor + k)) + left * factor,
                        first, rowBytes);
        }
    }
    return static_cast<int64_t>(area.width()) * area.height();
}

} // namespace platform::qt
