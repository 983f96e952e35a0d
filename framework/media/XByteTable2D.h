#pragma once
// A table of bytes in rows and columns: the entry (column c, row r) is byte c + r x width of
// one block. The translucent copy keeps its 256 x 256 blend table in one.
//
// Assignment gives the table storage of its own: new storage of the other's size is made and
// filled before the old one is let go, so a failure to get it (CMemoryException) leaves the
// table as it was.

#include "framework/core/XPointerHandle.h"

#include <cstdint>

class XByteTable2D {
public:
    // Storage of width x height bytes; the contents are not set. A negative size counts as 0.
    XByteTable2D(int32_t width, int32_t height);
    XByteTable2D(const XByteTable2D &other);
    XByteTable2D &operator=(const XByteTable2D &other);
    ~XByteTable2D() = default;

    // The address of the entry; the caller keeps within the table.
    uint8_t *Entry(int32_t column, int32_t row) { return bytes_ + column + row * width_; }
    const uint8_t *Entry(int32_t column, int32_t row) const {
        return bytes_ + column + row * width_;
    }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    bool SharesBytesWith(const XByteTable2D &other) const { return bytes_ == other.bytes_; }

private:
    XPointerHandle storage_;
    uint8_t *bytes_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};
