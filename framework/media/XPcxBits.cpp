#include "framework/media/XPcxBits.h"

#include "framework/core/XMemHandle.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {

constexpr uint8_t kRunCode = 0xC0;
constexpr uint8_t kRunCountMask = 0x3F;
constexpr int32_t kMaxSide = 32767;

[[noreturn]] void Refuse(const std::string &why) {
    throw CResourceException(why);
}

// How many bytes from `p`, at most `limit`, are single values (below the run code). Eight
// bytes a step: a byte is a run code when its two top bits are both set.
int32_t LiteralStretch(const uint8_t *p, int32_t limit) {
    constexpr uint64_t kTopBits = 0x8080808080808080ull;
    int32_t n = 0;
    for (; n + 8 <= limit; n += 8) {
        uint64_t word;
        std::memcpy(&word, p + n, 8);
        const uint64_t codes = word & (word << 1) & kTopBits;
        if (codes != 0) {
            // The first byte in memory is the lowest on a little-endian machine.
            const int zeros = std::endian::native == std::endian::little ? std::countr_zero(codes)
                                                                         : std::countl_zero(codes);
            return n + zeros / 8;
        }
    }
    while (n < limit && p[n] < kRunCode) {
        ++n;
    }
    return n;
}

bool IsIdentity(const uint8_t *translation) {
    for (int i = 0; i < 256; ++i) {
        if (translation[i] != i) {
            return false;
        }
    }
    return true;
}

} // namespace

// Sizes every image must have; 8-bit rows must hold at least the width.
void XPcxBits::CheckSizes(const char *kind, int32_t width, int32_t height, int32_t bitsPerPixel,
                int32_t bytesPerLine) {
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        Refuse(std::string("the ") + kind + " header gives a size of " + std::to_string(width) +
               " x " + std::to_string(height));
    }
    if (bitsPerPixel == 8 && bytesPerLine < width) {
        Refuse(std::string("the ") + kind + " header gives " + std::to_string(bytesPerLine) +
               " bytes per line for a width of " + std::to_string(width));
    }
}

// A run-length image cannot hold more pixels than its data can describe: one code byte gives
// at most 63 values. Checked before anyone sizes a pixel map from the header, so a tiny file
// that claims 32767 x 32767 is refused instead of costing a gigabyte.
void XPcxBits::CheckArea(const char *kind, int32_t width, int32_t height, int64_t dataBytes) {
    const int64_t most = std::max<int64_t>(dataBytes, 0) * kRunCountMask;
    if (int64_t{width} * height > most) {
        Refuse(std::string("the ") + kind + " header gives a size of " + std::to_string(width) +
               " x " + std::to_string(height) + ", more than its " + std::to_string(dataBytes) +
               " bytes of data can hold");
    }
}

// ---- XPcxBits ---------------------------------------------------------------------------------

XPcxBits::XPcxBits(int32_t dataOffset, int32_t resourceSize, int16_t width, int16_t height,
                   int16_t bitsPerPixel, int32_t bytesPerLine)
    : dataSize_(std::max(resourceSize - dataOffset, 0)), dataOffset_(dataOffset), width_(width),
      height_(height), bitsPerPixel_(bitsPerPixel), bytesPerLine_(bytesPerLine) {}

XPcxBits::~XPcxBits() = default;

const uint8_t *XPcxBits::SetBase(const uint8_t *resourceData) {
    data_ = resourceData != nullptr ? resourceData + dataOffset_ : nullptr;
    return data_;
}

int32_t XPcxBits::MemorySize() const {
    return rowTable_ ? rowTable_->GetSize() : 0;
}

void XPcxBits::BuildRowTable() {
    if (rowTable_ || data_ == nullptr || height_ <= 0) {
        return;
    }
    auto table = std::make_unique<XMemHandle>(static_cast<int32_t>(height_) * 4);
    int32_t *offsets = reinterpret_cast<int32_t *>(table->GetPtr());
    int32_t pos = 0;
    for (int32_t y = 0; y < height_; ++y) {
        offsets[y] = pos;
        int32_t column = 0;
        while (column < bytesPerLine_ && pos < dataSize_) {
            const uint8_t code = data_[pos++];
            if (code < kRunCode) {
                ++column;
            } else if (pos < dataSize_) {
                ++pos;
                column += std::min<int32_t>(code & kRunCountMask, bytesPerLine_ - column);
            }
        }
    }
    rowTable_ = std::move(table);
}

int32_t XPcxBits::DecodeRow(int32_t pos, uint8_t *out, int32_t from, int32_t to, int32_t stop,
                            const uint8_t *translation, bool identity) const {
    const uint8_t *data = data_;
    const int32_t size = dataSize_;
    int32_t column = 0;
    while (column < stop && pos < size) {
        const uint8_t code = data[pos];
        if (code < kRunCode) {
            // A stretch of single values, up to the next run code, the row's end or the data's
            // end, goes out as one copy.
            const int32_t count = LiteralStretch(data + pos, std::min(size - pos, stop - column));
            const int32_t first = std::max(column, from);
            const int32_t last = std::min(column + count, to);
            if (first < last) {
                const uint8_t *in = data + pos + (first - column);
                uint8_t *dest = out + (first - from);
                if (identity) {
                    std::memcpy(dest, in, static_cast<size_t>(last - first));
                } else {
                    for (int32_t i = 0; i < last - first; ++i) {
                        dest[i] = translation[in[i]];
                    }
                }
            }
            pos += count;
            column += count;
            continue;
        }
        if (++pos >= size) {
            break; // a run whose value byte is missing: the data ends here
        }
        const uint8_t value = data[pos++];
        const int32_t count = std::min<int32_t>(code & kRunCountMask, stop - column);
        const int32_t first = std::max(column, from);
        const int32_t last = std::min(column + count, to);
        if (first < last) {
            std::memset(out + (first - from), translation[value],
                        static_cast<size_t>(last - first));
        }
        column += count;
    }
    return pos;
}

void XPcxBits::Decode(const XPixelRows &rows, const XRect &source, const XRect &destination,
                      const uint8_t *translation) {
    if (bitsPerPixel_ != 8 || data_ == nullptr || rows.bits == nullptr || translation == nullptr) {
        return;
    }
    const int64_t rowSpan = rows.rowStep < 0 ? -int64_t{rows.rowStep} : int64_t{rows.rowStep};
    const int32_t areaWidth = static_cast<int32_t>(std::min<int64_t>(rows.width, rowSpan));
    const XRect whole(0, 0, width_, height_);
    // Untranslated values (the usual case) are copied as they stand.
    const bool identity = IsIdentity(translation);

    if (source == whole && destination == whole && areaWidth >= width_ && rows.height >= height_) {
        // The whole image at the origin. A row's values past the width are padding: they go
        // into the destination row's own padding when the area is exactly as wide as the image,
        // and are skipped when the area goes on to the right (they would cover its pixels).
        const int32_t limit = rows.width == width_
                                  ? static_cast<int32_t>(std::min<int64_t>(bytesPerLine_, rowSpan))
                                  : width_;
        int32_t pos = 0;
        uint8_t *out = rows.bits;
        for (int32_t y = 0; y < height_ && pos < dataSize_; ++y) {
            pos = DecodeRow(pos, out, 0, limit, bytesPerLine_, translation, identity);
            out += rows.rowStep;
        }
        return;
    }

    // Source column c lands at destination column c + dx, source row r at row r + dy. Only the
    // part inside the image, the destination rectangle, the writable area and the rows' width
    // is decoded.
    const XRect clip = source.Intersect(whole);
    if (clip.IsEmpty()) {
        return;
    }
    const int64_t dx = int64_t{destination.left} - clip.left;
    const int64_t dy = int64_t{destination.top} - clip.top;
    const int64_t areaLeft = std::max<int64_t>(destination.left, 0);
    const int64_t areaTop = std::max<int64_t>(destination.top, 0);
    const int64_t areaRight = std::min<int64_t>(destination.right, areaWidth);
    const int64_t areaBottom = std::min<int64_t>(destination.bottom, rows.height);
    const int64_t firstColumn = std::max<int64_t>(clip.left, areaLeft - dx);
    const int64_t endColumn =
        std::min<int64_t>({clip.right, areaRight - dx, int64_t{bytesPerLine_}});
    const int64_t firstRow = std::max<int64_t>(clip.top, areaTop - dy);
    const int64_t endRow = std::min<int64_t>(clip.bottom, areaBottom - dy);
    if (firstColumn >= endColumn || firstRow >= endRow) {
        return;
    }

    BuildRowTable();
    const int32_t *offsets = reinterpret_cast<const int32_t *>(rowTable_->GetPtr());
    const int32_t from = static_cast<int32_t>(firstColumn);
    const int32_t to = static_cast<int32_t>(endColumn);
    uint8_t *out = rows.bits + (firstRow + dy) * rows.rowStep + (firstColumn + dx);
    for (int64_t y = firstRow; y < endRow; ++y) {
        DecodeRow(offsets[y], out, from, to, to, translation, identity);
        out += rows.rowStep;
    }
}
