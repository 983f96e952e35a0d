#include "platform/qt/ScreenScale.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The colour a screen pixel shows, opaque.
uint32_t Shown(const std::array<uint32_t, 256> &lookup, uint8_t value) {
    return lookup[value] | 0xFF000000u;
}

// One screen row's pixels [left, right) looked up and each written 2 x 2, into the two target
// rows from `top` and `bottom`. Four pixels at a time go out as four 16-byte stores, where the
// plain way takes eight.
void ScaleRowTwice(const std::array<uint32_t, 256> &lookup, const uint8_t *src, int left, int right,
                   uint32_t *top, uint32_t *bottom) {
    int x = left;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= right; x += 4) {
        const __m128i four = _mm_or_si128(_mm_setr_epi32(static_cast<int>(lookup[src[x]]),
                                                         static_cast<int>(lookup[src[x + 1]]),
                                                         static_cast<int>(lookup[src[x + 2]]),
                                                         static_cast<int>(lookup[src[x + 3]])),
                                          opaque);
        const __m128i low = _mm_unpacklo_epi32(four, four);
        const __m128i high = _mm_unpackhi_epi32(four, four);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(top), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(top + 4), high);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bottom), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(bottom + 4), high);
        top += 8;
        bottom += 8;
    }
#endif
    for (; x < right; ++x) {
        const uint32_t pixel = Shown(lookup, src[x]);
        top[0] = top[1] = bottom[0] = bottom[1] = pixel;
        top += 2;
        bottom += 2;
    }
}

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
                first[x - left] = Shown(screen.lookup, src[x]);
            }
        } else if (factor == 2) {
            // Both rows at once: the conversion is bound by the stores, so no row is copied.
            ScaleRowTwice(screen.lookup, src, left, right, first, row(y * 2 + 1) + left * 2);
        } else {
            uint32_t *dst = first;
            for (int x = left; x < right; ++x) {
                dst = std::fill_n(dst, factor, Shown(screen.lookup, src[x]));
            }
            for (int k = 1; k < factor; ++k) {
                std::memcpy(row(y * factor + k) + left * factor, first, rowBytes);
            }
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
            dst[x] = Shown(screen.lookup, src[x / factor]);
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
