#pragma once

#include "framework/core/XPoint.h"
#include "framework/media/XPcxBits.h"

#include <cstdint>

// A GCD image's header, 68 bytes in the byte order of the archive that holds it.
struct XGcdHeader {
    static constexpr int32_t kSize = 68;

    uint16_t headerExtension = 0; // the rows start at this + 32
    int16_t height = 0;
    int16_t width = 0;
    XPoint origin;
    uint8_t bitsPerPixel = 0;
    int16_t bytesPerLine = 0;
    int32_t paletteId = 0;

    // Reads the fields that are used. With `swapped` (an archive of the other byte order) the
    // fields in archive order are byte-swapped, each half unless its marker byte (31 for bytes
    // 0-15, 67 for bytes 32-66) is 1. CResourceException when fewer than 68 bytes are given.
    static XGcdHeader Read(const uint8_t *bytes, int32_t size, bool swapped);
};

// A GCD image: its rows start at the header extension + 32.
class XGcdPcxData : public XPcxBits {
public:
    // CResourceException when the header is short, the rows start past the end, the sizes
    // are outside 1 to 32767 (or bytes per line is below the width), or the image has more
    // pixels than its data can encode.
    XGcdPcxData(const XGcdHeader &header, int32_t size);

    const XPoint &GetOrigin() const { return origin_; }

private:
    XPoint origin_;
};
