#include "framework/media/XPcxBits.h"

#include "framework/core/XMemHandle.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kRunCode = 0xC0;
constexpr uint8_t kRunCountMask = 0x3F;
constexpr int32_t kMaxSide = 32767;

[[noreturn]] void Refuse(const std::string &why) {
    throw CResourceException(why);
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
    // The row is decoded from its first column into a scratch row with slack past `stop`, so
    // each code can be stored with a few fixed-size writes and no per-code length branching:
    // the bytes a store writes past its count are covered by the codes that follow, and what
    // lies past the row's end (or past where the data ends) is never copied out. Only columns
    // `from` .. `to` then go to the destination, so it changes exactly where a byte-at-a-time
    // decoder would write.
    constexpr int32_t kStoreBytes = 32;
    constexpr int32_t kSlack = 64; // a run writes at most 63 values
    if (stop <= 0) {
        return pos;
    }
    thread_local std::vector<uint8_t> scratch;
    if (scratch.size() < static_cast<size_t>(stop) + kSlack) {
        scratch.resize(static_cast<size_t>(stop) + kSlack);
    }
    uint8_t *row = scratch.data();
    const uint8_t *data = data_;
    const int32_t size = dataSize_;
    int32_t column = 0;
    // Both bytes of a run are there while pos + 1 < size. Whether a code is a run is turned
    // into a mask rather than a branch: in detailed pictures runs and single values alternate
    // at random, and a mispredicted branch per code costs more than the arithmetic.
    while (column < stop && pos + 1 < size) {
        const uint32_t code = data[pos];
        const uint32_t run = (code + (256u - kRunCode)) >> 8; // 1 for a run code, else 0
        const uint32_t mask = 0u - run;
        const uint64_t value = (data[pos + 1] & mask) | (code & ~mask);
        const auto count = static_cast<int32_t>(((code & kRunCountMask) & mask) | (1u & ~mask));
        const uint64_t fill = value * 0x0101010101010101ull;
        uint8_t *at = row + column;
        std::memcpy(at, &fill, 8);
        std::memcpy(at + 8, &fill, 8);
        std::memcpy(at + 16, &fill, 8);
        std::memcpy(at + 24, &fill, 8);
        if (count > kStoreBytes) {
            std::memset(at + kStoreBytes, static_cast<int>(value),
                        static_cast<size_t>(count - kStoreBytes));
        }
        column += count;
        pos += 1 + static_cast<int32_t>(run);
    }
    // The data's last byte: a single value, or a run whose value byte is missing (the data
    // ends there).
    if (column < stop && pos < size) {
        if (data[pos] < kRunCode) {
            row[column++] = data[pos];
        }
        ++pos;
    }
    // A run that passes the row's end stops at it.
    const int32_t last = std::min({column, stop, to});
    if (from < last) {
        const uint8_t *in = row + from;
        if (identity) {
            std::memcpy(out, in, static_cast<size_t>(last - from));
        } else {
            for (int32_t i = 0; i < last - from; ++i) {
                out[i] = translation[in[i]];
            }
        }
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
