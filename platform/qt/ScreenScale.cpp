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

namespace {

// The conversion itself: `origin` is where the scaled screen's top-left pixel goes, `pitch` the
// bytes from one row of the target to the next; `area` is inside the screen and not empty.
int64_t ScaleInto(const IndexedScreen &screen, int factor, const QRect &area, uint8_t *origin,
                  ptrdiff_t pitch) {
    const int left = area.left();
    const int right = area.left() + area.width();
    const size_t rowBytes = static_cast<size_t>(area.width()) * factor * sizeof(uint32_t);
    const auto row = [origin, pitch](int y) {
        return reinterpret_cast<uint32_t *>(origin + static_cast<ptrdiff_t>(y) * pitch);
    };
    for (int y = area.top(); y < area.top() + area.height(); ++y) {
        const uint8_t *src = screen.pixels + static_cast<ptrdiff_t>(y) * screen.pitch;
        uint32_t *first = row(y * factor) + left * factor;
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
            std::memcpy(row(y * factor + k) + left * factor, first, rowBytes);
        }
    }
    return static_cast<int64_t>(area.width()) * area.height();
}

bool HasPixels(const IndexedScreen &screen) {
    return screen.pixels != nullptr && screen.width > 0 && screen.height > 0;
}

} // namespace

int64_t ScaleIndexed(const IndexedScreen &screen, int factor, QRect area, QImage &out) {
    factor = std::max(1, factor);
    const QSize size(std::max(screen.width, 0) * factor, std::max(screen.height, 0) * factor);
    const QRect whole(0, 0, screen.width, screen.height);
    if (out.size() != size || out.format() != QImage::Format_RGB32) {
        out = QImage(size, QImage::Format_RGB32);
        area = whole;
    }
    if (!HasPixels(screen)) {
        out.fill(Qt::black);
        return 0;
    }
    area &= whole;
    if (area.isEmpty()) {
        return 0;
    }
    return ScaleInto(screen, factor, area, out.bits(), out.bytesPerLine());
}

int64_t ScaleIndexedInto(const IndexedScreen &screen, int factor, QRect dest, QImage &target,
                         QPoint origin) {
    factor = std::max(1, factor);
    const QRect scaled(0, 0, screen.width * factor, screen.height * factor);
    if (!HasPixels(screen) || !CanScaleInto(target, scaled.translated(origin))) {
        return -1;
    }
    dest &= scaled;
    if (dest.isEmpty()) {
        return 0;
    }
    // constBits: the target is written in place, never detached from its owner.
    const ptrdiff_t pitch = target.bytesPerLine();
    uint8_t *const at = const_cast<uint8_t *>(target.constBits()) +
                        static_cast<ptrdiff_t>(origin.y()) * pitch +
                        static_cast<ptrdiff_t>(origin.x()) * 4;
    const int left = dest.left() / factor;
    const int top = dest.top() / factor;
    const QRect area(left, top, (dest.right() + 1 + factor - 1) / factor - left,
                     (dest.bottom() + 1 + factor - 1) / factor - top);
    if (dest == QRect(area.topLeft() * factor, area.size() * factor)) {
        return ScaleInto(screen, factor, area, at, pitch);
    }
    // Edges inside a screen pixel: only the view's pixels asked for are written, since what is
    // beside them in the store may belong to another widget.
    for (int y = dest.top(); y <= dest.bottom(); ++y) {
        const uint8_t *src = screen.pixels + static_cast<ptrdiff_t>(y / factor) * screen.pitch;
        auto *dst = reinterpret_cast<uint32_t *>(at + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = dest.left(); x <= dest.right(); ++x) {
            dst[x] = screen.lookup[src[x / factor]] | 0xFF000000u;
        }
    }
    return static_cast<int64_t>(area.width()) * area.height();
}

bool CanScaleInto(const QImage &target, const QRect &scaled) {
    const QImage::Format format = target.format();
    return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ||
            format == QImage::Format_ARGB32) &&
           target.devicePixelRatio() == 1.0 && target.rect().contains(scaled);
}

} // namespace platform::qt
