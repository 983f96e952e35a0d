/*
 * Turns the raw bytes of a GCD header into checked numbers for the row decoder. XGcdHeader::Read
 * copies the fields without judging their values; the XGcdPcxData constructor then passes them
 * through CheckGcdHeader before its base is built. Both steps need the resource size, first to
 * cover the header and then to bound the rows.
 */
#include "framework/media/XGcdPcxData.h"

#include "framework/core/XInStream.h"
#include "platform/Exceptions.h"

#include <cstring>
#include <string>

namespace {

// A 16-bit field in the archive's order: the machine's own unless `swapped`.
uint16_t ReadArchive16(const uint8_t *p, bool swapped) {
    // Copied with memcpy because p need not be aligned for a 16-bit read.
    uint16_t value;
    std::memcpy(&value, p, sizeof value);
    if (swapped) {
        SwapUShort(value);
    }
    return value;
}

uint32_t ReadArchive32(const uint8_t *p, bool swapped) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return swapped ? SwapULong(value) : value;
}

} // namespace

XGcdHeader XGcdHeader::Read(const uint8_t *bytes, int32_t size, bool swapped) {
    if (bytes == nullptr || size < kSize) {
        throw CResourceException("it is shorter than the 68-byte GCD header");
    }
    // Each half of the header says whether it is already in the machine's order.
    const bool swapFirst = swapped && bytes[31] != 1;
    const bool swapSecond = swapped && bytes[67] != 1;
    XGcdHeader h;
    h.headerExtension = ReadArchive16(bytes + 10, swapFirst);
    h.height = static_cast<int16_t>(ReadArchive16(bytes + 36, swapSecond));
    h.width = static_cast<int16_t>(ReadArchive16(bytes + 38, swapSecond));
    h.origin.x = static_cast<int16_t>(ReadArchive16(bytes + 40, swapSecond));
    h.origin.y = static_cast<int16_t>(ReadArchive16(bytes + 42, swapSecond));
    h.bitsPerPixel = bytes[44];
    h.bytesPerLine = static_cast<int16_t>(ReadArchive16(bytes + 46, swapSecond));
    h.paletteId = static_cast<int32_t>(ReadArchive32(bytes + 48, swapSecond));
    return h;
}

namespace {

// Returns its argument so that the checks can run inside the base initializer, ahead of XPcxBits.
const XGcdHeader &CheckGcdHeader(const XGcdHeader &header, int32_t size) {
    XPcxBits::CheckSizes("GCD", header.width, header.height, header.bitsPerPixel,
                         header.bytesPerLine);
    // The sum is made in 32 bits, so the largest extension, 65535, gives 65567 without wrapping. A
    // start equal to size passes here and leaves zero bytes for the area check.
    if (int32_t{header.headerExtension} + 32 > size) {
        throw CResourceException("its rows would start at byte " +
                                 std::to_string(header.headerExtension + 32) + ", past its end");
    }
    // With size 1000 and extension 36 the rows begin at byte 68, which leaves 932 bytes to hold
    // them.
    XPcxBits::CheckArea("GCD", header.width, header.height,
                        int64_t{size} - (int32_t{header.headerExtension} + 32));
    return header;
}

} // namespace

XGcdPcxData::XGcdPcxData(const XGcdHeader &header, int32_t size)
    : XPcxBits(CheckGcdHeader(header, size).headerExtension + 32, size, header.width, header.height,
               header.bitsPerPixel, header.bytesPerLine),
      origin_(header.origin) {}
