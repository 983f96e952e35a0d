/*
 * Sizes, allocates and copies a table's byte block, caching its raw address beside the owning
 * handle for direct entry access.
 */
#include "framework/media/XByteTable2D.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

int32_t ByteCount(int32_t width, int32_t height) {
    // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32 bits and pass the limit
    // check.
    const int64_t count = int64_t{std::max(width, 0)} * std::max(height, 0);
    if (count > std::numeric_limits<int32_t>::max()) {
        throw CMemoryException("A byte table of " + std::to_string(width) + " by " +
                               std::to_string(height) + " entries is too large.");
    }
    return static_cast<int32_t>(count);
}

} // namespace

XByteTable2D::XByteTable2D(int32_t width, int32_t height)
    : storage_(ByteCount(width, height)), width_(std::max(width, 0)), height_(std::max(height, 0)) {
    bytes_ = static_cast<uint8_t *>(storage_.GetData());
}

// Builds a 0 by 0 table first, so the assignment has initialised members to compare and replace.
XByteTable2D::XByteTable2D(const XByteTable2D &other) : XByteTable2D(0, 0) {
    *this = other;
}

XByteTable2D &XByteTable2D::operator=(const XByteTable2D &other) {
    if (SharesBytesWith(other)) {
        return *this;
    }
    XPointerHandle fresh(other.storage_.GetSize());
    if (fresh.GetSize() > 0) {
        std::memcpy(fresh.GetData(), other.bytes_, static_cast<size_t>(fresh.GetSize()));
    }
    storage_ = fresh;
    // The cached address belongs to the previous block until it is read again here.
    bytes_ = static_cast<uint8_t *>(storage_.GetData());
    width_ = other.width_;
    height_ = other.height_;
    return *this;
}
