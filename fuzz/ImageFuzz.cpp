// Feeds arbitrary bytes to the PCX and GCD image readers and the 'PAL ' palette reader: whatever
// a damaged or hostile resource holds, reading and drawing it must neither crash, hang, read
// outside the resource nor write outside the destination.
//
// The first five bytes steer the run: byte 0 picks the kind (bit 0: GCD, else PCX), the archive
// order (bit 1) and the row order of the destination (bit 2); bytes 1-4 place a clipped draw.
// The rest is the resource.

#include "framework/media/XColorTable.h"
#include "framework/media/XGcdPcxData.h"
#include "framework/media/XOrbColorsInitter.h"
#include "framework/media/XPcxData.h"
#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kSide = 64;

// A 64 x 64 destination inside guard bytes that are checked after every draw.
struct Canvas {
    static constexpr size_t kGuard = 32;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kGuard * 2 + kSide * kSide, 0xA5);

    XPixelRows Rows(bool bottomUp) {
        XPixelRows rows;
        rows.width = kSide;
        rows.height = kSide;
        rows.rowStep = bottomUp ? -kSide : kSide;
        rows.bits = bytes.data() + kGuard + (bottomUp ? kSide * (kSide - 1) : 0);
        return rows;
    }
    void CheckGuards() const {
        for (size_t i = 0; i < kGuard; ++i) {
            if (bytes[i] != 0xA5 || bytes[bytes.size() - 1 - i] != 0xA5) {
                __builtin_trap();
            }
        }
    }
};

void Draw(XPcxBits &bits, const uint8_t *resource, const uint8_t *steer, bool bottomUp) {
    uint8_t translation[256];
    for (int i = 0; i < 256; ++i) {
        translation[i] = static_cast<uint8_t>(255 - i);
    }
    bits.SetBase(resource);
    Canvas canvas;
    const XRect whole(0, 0, bits.GetWidth(), bits.GetHeight());
    bits.Decode(canvas.Rows(bottomUp), whole, whole, translation);
    canvas.CheckGuards();

    const int32_t sx = static_cast<int8_t>(steer[1]);
    const int32_t sy = static_cast<int8_t>(steer[2]);
    const int32_t dx = static_cast<int8_t>(steer[3]);
    const int32_t dy = static_cast<int8_t>(steer[4]);
    bits.Decode(canvas.Rows(bottomUp), XRect(sx, sy, sx + 80, sy + 80),
                XRect(dx, dy, dx + 80, dy + 80), translation);
    canvas.CheckGuards();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool once = [] {
        SetGamma(1.4);
        return true;
    }();
    (void)once;
    if (size < 5 || size > (1u << 20)) {
        return 0;
    }
    const uint8_t *steer = data;
    // The reader gets a copy of exactly the resource's bytes, so a read past them is caught.
    std::vector<uint8_t> resource(data + 5, data + size);
    const auto length = static_cast<int32_t>(resource.size());
    const bool bottomUp = (steer[0] & 4) != 0;
    try {
        if ((steer[0] & 1) != 0) {
            const XGcdHeader header =
                XGcdHeader::Read(resource.data(), length, (steer[0] & 2) != 0);
            XGcdPcxData bits(header, length);
            Draw(bits, resource.data(), steer, bottomUp);
        } else {
            XPcxData bits(resource.data(), length);
            bits.GetColorTable(resource.data(), length);
            Draw(bits, resource.data(), steer, bottomUp);
        }
    } catch (const CResourceException &) {
    }
    try {
        XRGBColor colors[256];
        ReadPalColors(resource.data(), length, colors);
    } catch (const CResourceException &) {
    }
    return 0;
}
