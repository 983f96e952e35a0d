/*
 * Turns the bytes of a PCX resource into the sizes the shared decoder needs, and its last bytes
 * into a colour table. ReadHeader runs before the decoder base is built, so a refused header
 * throws and no object comes to exist. The colour table is made later, at the first GetColorTable
 * call, and kept.
 */
#include "framework/media/XPcxData.h"

#include "platform/Exceptions.h"

#include <string>

namespace {

// The low byte comes first and the result is signed: FF FF reads as -1.
int16_t ReadLe16(const uint8_t *p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

} // namespace

XPcxData::Header XPcxData::ReadHeader(const uint8_t *bytes, int32_t size) {
    if (bytes == nullptr || size < kHeaderSize) {
        throw CResourceException("it is shorter than the 128-byte PCX header");
    }
    Header h;
    const int32_t xMin = ReadLe16(bytes + 4);
    const int32_t yMin = ReadLe16(bytes + 6);
    const int32_t xMax = ReadLe16(bytes + 8);
    const int32_t yMax = ReadLe16(bytes + 10);
    const int32_t planes = static_cast<int8_t>(bytes[65]);
    // The corners are inclusive, so 0 to 639 is 640 wide. The 32-bit arithmetic keeps the
    // difference of two 16-bit corners from overflowing.
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    h.bitsPerPixel = planes * bytes[3];
    h.bytesPerLine = planes * ReadLe16(bytes + 66);
    h.origin = XPoint(xMin, yMin);
    // Only 8-bit rows are ever drawn; fewer bits still have a palette to read. Anything
    // wider (24-bit colour) or a planes byte that reads as 0 or negative cannot be shown.
    if (planes < 1 || h.bitsPerPixel < 1 || h.bitsPerPixel > 8) {
        throw CResourceException("the PCX header gives " + std::to_string(planes) + " planes of " +
                                 std::to_string(bytes[3]) +
                                 " bits; only images of up to 8 bits per pixel can be shown");
    }
    CheckSizes("PCX", h.width, h.height, h.bitsPerPixel, h.bytesPerLine);
    // The count still includes the palette's bytes, so this is only an upper bound on what the
    // rows can hold.
    CheckArea("PCX", h.width, h.height, int64_t{size} - kHeaderSize);
    // 8 bits per pixel need 3 x 256 = 768 bytes after the header.
    if (size - kHeaderSize < 3 * (1 << h.bitsPerPixel)) {
        throw CResourceException("it has no room for its palette of " +
                                 std::to_string(1 << h.bitsPerPixel) + " colours");
    }
    return h;
}

XPcxData::XPcxData(const uint8_t *resource, int32_t size)
    : XPcxData(ReadHeader(resource, size), size) {}

// The casts to 16 bits lose nothing, because CheckSizes has held both sides to 32767 and the depth
// is at most 8.
XPcxData::XPcxData(const Header &header, int32_t size)
    : XPcxBits(kHeaderSize, size, static_cast<int16_t>(header.width),
               static_cast<int16_t>(header.height), static_cast<int16_t>(header.bitsPerPixel),
               header.bytesPerLine),
      origin_(header.origin) {}

XPcxData::~XPcxData() = default;

int32_t XPcxData::MemorySize() const {
    return XPcxBits::MemorySize() +
           (colorTable_ ? static_cast<int32_t>(XColorTable::MemorySize()) : 0);
}

const XColorTable *XPcxData::GetColorTable(const uint8_t *resource, int32_t size) {
    const int32_t bits = GetBitsPerPixel();
    if (!colorTable_ && bits >= 1 && bits <= 8 && resource != nullptr) {
        const int32_t count = 1 << bits;
        if (size - kHeaderSize < 3 * count) {
            return nullptr; // the header check keeps this from happening
        }
        auto table = std::make_unique<XColorTable>();
        table->SetCount(count);
        // The palette is found from the end: with 256 colours it starts 768 bytes before it,
        // wherever the rows stop.
        const uint8_t *rgb = resource + size - 3 * count;
        for (int32_t i = 0; i < count; ++i, rgb += 3) {
            table->SetEntry(i, XRGBColor(rgb[0], rgb[1], rgb[2]));
        }
        // Gamma goes in once, before the table is kept, so later calls answer the same corrected
        // colours.
        table->ApplyGamma(GetGamma());
        colorTable_ = std::move(table);
    }
    return colorTable_.get();
}
