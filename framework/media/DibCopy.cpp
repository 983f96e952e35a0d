// The pixel work of CDibG that needs no device: copies between buffers, fills and colour
// searches. Everything here runs per pixel on every frame, so the loops are plain and allocate
// nothing.
//
// Every copy clips against both buffers. The destination is clipped as the drawing rules say;
// the source is clipped too, by leaving alone the destination pixels whose source pixel lies
// outside the source buffer (or outside the requested source rectangle for the mirrored forms),
// so a rectangle that reaches past either buffer copies what both hold and nothing else.

#include "framework/media/CDibG.h"

#include "framework/media/DibRowKernels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Destination positions k (0 <= k < count) whose source column `origin + (u0 + k step) >> 16`
// lies in [0, limit): one run, since the column only grows with k.
void ScaledRun(int64_t origin, int64_t u0, int64_t step, int32_t count, int64_t limit,
               int32_t &first, int32_t &end) {
    first = 0;
    while (first < count && origin + ((u0 + first * step) >> 16) < 0) {
        ++first;
    }
    end = first;
    while (end < count && origin + ((u0 + end * step) >> 16) < limit) {
        ++end;
    }
}

// Destination bytes first to end - 1 of a scaled row, each the source byte at u >> 16 with u
// starting at `u` and growing by `step`.
void ScaleRow(uint8_t *dest, const uint8_t *source, int32_t first, int32_t end, int64_t u,
              int64_t step, bool transparent) {
    if (transparent) {
        for (int32_t k = first; k < end; ++k, u += step) {
            const uint8_t value = source[u >> 16];
            if (value != 0) {
                dest[k] = value;
            }
        }
        return;
    }
    if (u + (end - first) * step <= UINT32_MAX) {
        // The usual case: 32-bit positions, four pixels a turn.
        uint32_t p = static_cast<uint32_t>(u);
        const uint32_t s = static_cast<uint32_t>(step);
        int32_t k = first;
        for (; k + 4 <= end; k += 4, p += 4 * s) {
            dest[k] = source[p >> 16];
            dest[k + 1] = source[(p + s) >> 16];
            dest[k + 2] = source[(p + 2 * s) >> 16];
            dest[k + 3] = source[(p + 3 * s) >> 16];
        }
        for (; k < end; ++k, p += s) {
            dest[k] = source[p >> 16];
        }
        return;
    }
    for (int32_t k = first; k < end; ++k, u += step) {
        dest[k] = source[u >> 16];
    }
}

} // namespace

void CopyRectDwords(uint8_t *dest, const uint8_t *source, int32_t width, int32_t rows,
                    ptrdiff_t destStep, ptrdiff_t sourceStep) {
    const size_t bytes = static_cast<size_t>(width / 4) * 4;
    for (int32_t r = 0; r < rows; ++r) {
        std::memmove(dest, source, bytes);
        dest += destStep;
        source += sourceStep;
    }
}

void CopyRectTransparent(uint8_t *dest, const uint8_t *source, int32_t width, int32_t rows,
                         ptrdiff_t destStep, ptrdiff_t sourceStep) {
    const DibRowFunction row = GetActiveDibRowKernels().transparent;
    for (int32_t r = 0; r < rows; ++r) {
        row(dest, source, width);
        dest += destStep;
        source += sourceStep;
    }
}

// ---- Straight copies --------------------------------------------------------------------------

void CDibG::StraightCopy(const CDibG &source, const XPoint &sourcePoint, const XPoint &destPoint,
                         const XSize &size, const XRect *clip) {
    StraightCopyImpl(source, sourcePoint, destPoint, size, clip, false);
}

void CDibG::StraightCopyTransparent(const CDibG &source, const XPoint &sourcePoint,
                                    const XPoint &destPoint, const XSize &size, const XRect *clip) {
    StraightCopyImpl(source, sourcePoint, destPoint, size, clip, true);
}

void CDibG::StraightCopyImpl(const CDibG &source, XPoint a, XPoint b, const XSize &size,
                             const XRect *clip, bool transparent) {
    if (!bits_ || !source.bits_) {
        return;
    }
    const XRect sourceRect =
        XRect(a, size).Intersect(XRect(0, 0, source.width_, source.GetHeight()));
    XRect destRect = XRect(b, size).Intersect(XRect(0, 0, width_, GetHeight()));
    if (clip != nullptr) {
        destRect = destRect.Intersect(*clip);
    }
    const XPoint shift(std::max(sourceRect.left - a.x, destRect.left - b.x),
                       std::max(sourceRect.top - a.y, destRect.top - b.y));
    a += shift;
    b += shift;
    // What is left of both rectangles from the shifted corners: the copy never runs past either.
    const int32_t width = std::min(destRect.right - b.x, sourceRect.right - a.x);
    const int32_t height = std::min(destRect.bottom - b.y, sourceRect.bottom - a.y);
    if (width <= 0 || height <= 0) {
        return;
    }

    // A copy within one buffer whose areas overlap must read each row before it is written.
    const bool upward = &source == this && b.y > a.y;
    const int32_t firstRow = upward ? height - 1 : 0;
    const int32_t rowStep = upward ? -1 : 1;
    uint8_t *dest = GetPixelAddress(b.x, b.y + firstRow);
    const uint8_t *src = source.GetPixelAddress(a.x, a.y + firstRow);
    const ptrdiff_t destStep =
        GetRowOffset(b.y + firstRow + rowStep) - GetRowOffset(b.y + firstRow);
    const ptrdiff_t sourceStep =
        source.GetRowOffset(a.y + firstRow + rowStep) - source.GetRowOffset(a.y + firstRow);

    if (!transparent) {
        if (destStep == sourceStep && (destStep == width || destStep == -width)) {
            // Whole rows, one after another in both buffers in the same order: one block.
            const ptrdiff_t lowest = destStep > 0 ? 0 : (height - 1) * destStep;
            std::memmove(dest + lowest, src + lowest, static_cast<size_t>(width) * height);
        } else if ((b.x | a.x | width) % 4 == 0) {
            CopyRectDwords(dest, src, width, height, destStep, sourceStep);
        } else {
            for (int32_t r = 0; r < height; ++r) {
                std::memmove(dest, src, static_cast<size_t>(width));
                dest += destStep;
                src += sourceStep;
            }
        }
        return;
    }
    if (&source == this && b.y == a.y && b.x > a.x) {
        // Same rows, moving right: walk each row from its end.
        for (int32_t r = 0; r < height; ++r) {
            for (int32_t x = width - 1; x >= 0; --x) {
                if (src[x] != 0) {
                    dest[x] = src[x];
                }
            }
            dest += destStep;
            src += sourceStep;
        }
        return;
    }
    CopyRectTransparent(dest, src, width, height, destStep, sourceStep);
}

// ---- Scaled copies ----------------------------------------------------------------------------

void CDibG::ScaleCopy(const CDibG &source, const XRect &dest, const XRect &src, const XRect *clip) {
    ScaleCopyImpl(source, dest, src, clip, false);
}

void CDibG::ScaleCopyTransparent(const CDibG &source, const XRect &dest, const XRect &src,
                                 const XRect *clip) {
    ScaleCopyImpl(source, dest, src, clip, true);
}

void CDibG::ScaleCopyImpl(const CDibG &source, XRect d, XRect s, const XRect *clip,
                          bool transparent) {
    if (d.Width() == s.Width() && d.Height() == s.Height()) {
        StraightCopyImpl(source, s.TopLeft(), d.TopLeft(), s.Size(), clip, transparent);
        return;
    }
    if (!bits_ || !source.bits_) {
        return;
    }
    d.Normalize();
    s.Normalize();
    if (d.Width() <= 0 || d.Height() <= 0) {
        return;
    }
    const int64_t fx = (int64_t{s.Width()} * 65536) / d.Width();
    const int64_t fy = (int64_t{s.Height()} * 65536) / d.Height();
    // Source positions count from the corner of the whole destination rectangle, so a copy cut
    // by the clip or by this buffer's edges puts every pixel where the whole copy puts it.
    const XPoint corner = d.TopLeft();
    if (clip != nullptr) {
        d = d.Intersect(*clip);
    }
    d = d.Intersect(XRect(0, 0, width_, GetHeight()));
    if (d.IsEmpty()) {
        return;
    }
    const int64_t u0 = (int64_t{d.left} - corner.x) * fx;
    int64_t v = (int64_t{d.top} - corner.y) * fy;

    // Only the destination columns whose source column lies inside the source are written.
    int32_t first = 0;
    int32_t end = 0;
    ScaledRun(s.left, u0, fx, d.Width(), source.width_, first, end);
    if (first >= end) {
        return;
    }
    const int32_t sourceHeight = source.GetHeight();
    // Enlarging repeats source rows: an opaque copy copies the row it has just made (unless the
    // source is this buffer, whose rows the copy may be changing).
    const bool reuseRows = !transparent && &source != this;
    int64_t previousRow = -1;
    const uint8_t *previousDest = nullptr;
    const size_t runBytes = static_cast<size_t>(end - first);
    for (int32_t y = d.top; y < d.bottom; ++y, v += fy) {
        const int64_t sourceRow = s.top + (v >> 16);
        if (sourceRow < 0 || sourceRow >= sourceHeight) {
            continue;
        }
        uint8_t *destRow = GetPixelAddress(d.left, y);
        if (reuseRows && sourceRow == previousRow) {
            std::memcpy(destRow + first, previousDest + first, runBytes);
            continue;
        }
        const uint8_t *srcRow = source.GetRowAddress(static_cast<int32_t>(sourceRow)) + s.left;
        ScaleRow(destRow, srcRow, first, end, u0 + first * fx, fx, transparent);
        previousRow = sourceRow;
        previousDest = destRow;
    }
}

// ---- Mirrored and flipped copies -----------------------------------------------------------

void CDibG::CopyBits(const CDibG &source, const XRect &dest, const XRect &src, const XRect *clip,
                     uint32_t flags) {
    if ((flags & (kMirror | kFlip)) == 0) {
        ScaleCopyImpl(source, dest, src, clip, (flags & kTransparent) != 0);
    } else if (dest.Size() == src.Size()) {
        CopyMirrored(source, src.TopLeft(), dest.TopLeft(), src.Size(), clip, flags);
    } else {
        MirroredScaleCopy(source, dest, src, clip, flags);
    }
}

void CDibG::CopyMirrored(const CDibG &source, const XPoint &sourcePoint, const XPoint &destPoint,
                         const XSize &size, const XRect *clip, uint32_t flags) {
    if (!bits_ || !source.bits_) {
        return;
    }
    XRect d = XRect(destPoint, size).Intersect(XRect(0, 0, width_, GetHeight()));
    if (clip != nullptr) {
        d = d.Intersect(*clip);
    }
    if (d.Width() <= 0 || d.Height() <= 0) {
        return;
    }
    const bool mirror = (flags & kMirror) != 0;
    const bool flip = (flags & kFlip) != 0;
    const bool transparent = (flags & kTransparent) != 0;
    // Offsets into the source rectangle of the first destination column and row.
    const int32_t col0 = d.left - destPoint.x;
    const int32_t row0 = d.top - destPoint.y;
    const int32_t sourceWidth = source.width_;
    const int32_t sourceHeight = source.GetHeight();

    // Source column of destination column c: start + c x direction. The mirror reads the
    // rectangle right to left within itself.
    const int32_t direction = mirror ? -1 : 1;
    const int32_t start = mirror ? sourcePoint.x + size.width - 1 - col0 : sourcePoint.x + col0;
    int32_t cFirst = 0;
    int32_t cEnd = d.Width();
    if (mirror) {
        cFirst = std::max(cFirst, start - sourceWidth + 1);
        cEnd = std::min(cEnd, start + 1);
    } else {
        cFirst = std::max(cFirst, -start);
        cEnd = std::min(cEnd, sourceWidth - start);
    }
    const DibRowKernelSet &kernels = GetActiveDibRowKernels();
    for (int32_t k = 0; k < d.Height(); ++k) {
        const int32_t sourceRow =
            flip ? sourcePoint.y + size.height - 1 - (row0 + k) : sourcePoint.y + row0 + k;
        if (sourceRow < 0 || sourceRow >= sourceHeight || cFirst >= cEnd) {
            continue;
        }
        const uint8_t *srcRow = source.GetRowAddress(sourceRow);
        uint8_t *destRow = GetPixelAddress(d.left, d.top + k);
        if (&source != this) {
            // Rows of two buffers never overlap: the row kernels do the columns.
            const int32_t count = cEnd - cFirst;
            if (mirror) {
                const uint8_t *lowest = srcRow + (start - (cEnd - 1));
                (transparent ? kernels.reversedTransparent : kernels.reversed)(destRow + cFirst,
                                                                               lowest, count);
            } else if (transparent) {
                kernels.transparent(destRow + cFirst, srcRow + start + cFirst, count);
            } else {
                std::memcpy(destRow + cFirst, srcRow + start + cFirst, static_cast<size_t>(count));
            }
            continue;
        }
        for (int32_t c = cFirst; c < cEnd; ++c) {
            const uint8_t value = srcRow[start + c * direction];
            if (!transparent || value != 0) {
                destRow[c] = value;
            }
        }
    }
}

void CDibG::MirroredScaleCopy(const CDibG &source, const XRect &dest, const XRect &src,
                              const XRect *clip, uint32_t flags) {
    if (!bits_ || !source.bits_ || dest.Width() <= 0 || dest.Height() <= 0) {
        return;
    }
    const int32_t w = src.Width();
    const int32_t h = src.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    const int64_t fx = (int64_t{w} * 65536) / dest.Width();
    const int64_t fy = (int64_t{h} * 65536) / dest.Height();
    XRect d = dest.Intersect(XRect(0, 0, width_, GetHeight()));
    if (clip != nullptr) {
        d = d.Intersect(*clip);
    }
    if (d.IsEmpty()) {
        return;
    }
    const bool mirror = (flags & kMirror) != 0;
    const bool flip = (flags & kFlip) != 0;
    const bool transparent = (flags & kTransparent) != 0;
    const int32_t sourceWidth = source.width_;
    const int32_t sourceHeight = source.GetHeight();

    // Positions count from the corner of the whole destination rectangle, so a copy cut by the
    // clip or by this buffer's edges puts every pixel where the whole copy puts it.
    const int64_t rowStep = flip ? -fy : fy;
    int64_t rowPosition =
        (flip ? int64_t{h - 1} * 65536 : 0) + (int64_t{d.top} - dest.top) * rowStep;
    const int64_t firstPosition = (int64_t{d.left} - dest.left) * fx;
    const int64_t base = mirror ? w - 1 : 0;
    for (int32_t y = d.top; y < d.bottom; ++y, rowPosition += rowStep) {
        // Division, not a shift: positions just below 0 still read row 0.
        const int64_t row = std::min<int64_t>(rowPosition / 65536, h - 1);
        const int64_t sourceRow = src.top + row;
        if (row < 0 || sourceRow < 0 || sourceRow >= sourceHeight) {
            continue;
        }
        const uint8_t *srcRow = source.GetRowAddress(static_cast<int32_t>(sourceRow));
        uint8_t *destRow = GetRowAddress(y);
        int64_t position = firstPosition;
        for (int32_t x = d.left; x < d.right; ++x, position += fx) {
            const int64_t index = std::min<int64_t>(position >> 16, w);
            const int64_t column = base + (mirror ? -index : index);
            const int64_t sourceColumn = src.left + column;
            if (column < 0 || column >= w || sourceColumn < 0 || sourceColumn >= sourceWidth) {
                continue;
            }
            const uint8_t value = srcRow[sourceColumn];
            if (!transparent || value != 0) {
                destRow[x] = value;
            }
        }
    }
}

// ---- Whole-buffer copies and fills ----------------------------------------------------------

void CDibG::CopyFrom(const CDibG &other, bool withColors) {
    if (&other == this) {
        return;
    }
    if (!created_) {
        CreateOnDisplay(other.width_, other.GetHeight(), other.palette_);
    }
    if (GetSize() != other.GetSize()) {
        return;
    }
    if (!IsValid() || !other.IsValid()) {
        OnMemoryFailure();
    }
    std::memcpy(bits_.get(), other.bits_.get(), static_cast<size_t>(GetImageSize()));
    if (withColors && header_ && other.header_) {
        header_->colors = other.header_->colors;
    }
}

void CDibG::Assign(const CDibG &other) {
    if (&other != this && GetSize() == other.GetSize()) {
        CopyFrom(other, true);
    }
}

void CDibG::Fill(uint8_t value) {
    if (bits_) {
        std::memset(bits_.get(), value, static_cast<size_t>(GetImageSize()));
    }
}

void CDibG::FillRect(const XRect &rect, uint8_t value) {
    if (!bits_) {
        return;
    }
    // Within the bounds, and within the pixels whatever the bounds say (a positioned buffer's
    // bounds are not its pixel rectangle).
    const XRect r = rect.Intersect(GetBounds()).Intersect(XRect(0, 0, width_, GetHeight()));
    if (r.IsEmpty()) {
        return;
    }
    for (int32_t y = r.top; y < r.bottom; ++y) {
        std::memset(GetPixelAddress(r.left, y), value, static_cast<size_t>(r.Width()));
    }
}

XRect CDibG::GetBounds() const {
    return XRect(0, 0, width_ - 1, GetHeight() - 1);
}

// ---- Colour searches ------------------------------------------------------------------------

namespace {

uint8_t Nearest(const XRGBColor &color, uint32_t first, uint32_t last) {
    const platform::BitmapInfo &colors = CDibG::GetRgbHeader();
    int32_t best = 29999;
    uint8_t result = 255;
    for (uint32_t i = first; i <= last; ++i) {
        const platform::RgbQuad q = colors.Quad(i);
        const int32_t distance = std::abs(q.red - color.GetRed()) +
                                 std::abs(q.green - color.GetGreen()) +
                                 std::abs(q.blue - color.GetBlue());
        if (distance < best) {
            best = distance;
            result = static_cast<uint8_t>(i);
        }
    }
    return result;
}

} // namespace

uint8_t CDibG::FindColor(const XRGBColor &color) {
    const platform::BitmapInfo &colors = GetRgbHeader();
    for (uint32_t i = 1; i < 256; ++i) {
        const platform::RgbQuad q = colors.Quad(i);
        if (q.red == color.GetRed() && q.green == color.GetGreen() && q.blue == color.GetBlue()) {
            return static_cast<uint8_t>(i);
        }
    }
    return FindNearestColor(color);
}

uint8_t CDibG::FindNearestColor(const XRGBColor &color) {
    return Nearest(color, 10, 245);
}

uint8_t CDibG::FindNearestColorAll(const XRGBColor &color) {
    return Nearest(color, 1, 255);
}
