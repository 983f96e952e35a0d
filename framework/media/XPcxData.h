#pragma once

#include "framework/core/XPoint.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XPcxBits.h"

#include <cstdint>
#include <memory>

// A PCX image: the standard 128-byte header, rows from byte 128, and the palette in the last
// 3 x 2^bits bytes of the resource.
class XPcxData : public XPcxBits {
public:
    static constexpr int32_t kHeaderSize = 128;

    // Reads the header of a resource's bytes; CResourceException when they cannot be a PCX
    // image that can be shown (shorter than the header and its palette; sizes outside 1 to
    // 32767; fewer bytes per line than the width; more pixels than the data can encode; not
    // 1 to 8 bits per pixel).
    XPcxData(const uint8_t *resource, int32_t size);
    ~XPcxData() override;

    int32_t MemorySize() const override;

    const XPoint &GetOrigin() const { return origin_; }
    // The palette from the end of the resource, gamma-corrected with the gamma in use; made at
    // the first request. Null above 8 bits per pixel. `resource` is the resource's bytes.
    const XColorTable *GetColorTable(const uint8_t *resource, int32_t size);

private:
    struct Header {
        int32_t width = 0;
        int32_t height = 0;
        int32_t bitsPerPixel = 0;
        int32_t bytesPerLine = 0;
        XPoint origin;
    };
    static Header ReadHeader(const uint8_t *bytes, int32_t size);
    XPcxData(const Header &header, int32_t size);

    XPoint origin_;
    std::unique_ptr<XColorTable> colorTable_;
};
