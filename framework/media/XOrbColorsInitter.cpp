/*
 * Decodes palette resources into colour tables. The initter holds one resource handle from
 * construction on, and GetCount and Fill lock it while ReadPalCount and ReadPalColors parse its
 * bytes. Those two work on plain bytes and need no initter. A parse failure leaves Fill as an
 * exception before the table has been touched.
 */
#include "framework/media/XOrbColorsInitter.h"

#include "framework/media/ResourceChain.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XResource.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <string>

namespace {

uint16_t ReadLe16(const uint8_t *p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

int32_t ReadPalCount(const uint8_t *bytes, int32_t size) {
    // The count occupies bytes 4 and 5, so 6 bytes are enough; a stored 300 is answered as 256.
    if (bytes == nullptr || size < 6) {
        return 0;
    }
    return std::min<int32_t>(ReadLe16(bytes + 4), XColorTable::kMaxColors);
}

int32_t ReadPalColors(const uint8_t *bytes, int32_t size, XRGBColor *colors) {
    if (bytes == nullptr || size < kPalHeaderSize) {
        throw CResourceException("it is shorter than the 18-byte palette header");
    }
    const int32_t count = ReadPalCount(bytes, size);
    const uint16_t format = ReadLe16(bytes + 6);
    // Black goes in before the layout is looked at, so an unknown layout returns with its colours
    // set and without a length check.
    std::fill(colors, colors + count, kBlack);
    if (format < 1 || format > 4) {
        return count;
    }
    const int32_t stride = format == 1 || format == 3 ? 3 : 4;
    // 256 colours of stride 3 need 768 bytes after the header, so a resource of 785 bytes is
    // refused and one of 786 is read.
    if (int64_t{count} * stride > size - kPalHeaderSize) {
        throw CResourceException("its " + std::to_string(count) + " colours run past its end");
    }
    const bool redFirst = format <= 2;
    const uint8_t *p = bytes + kPalHeaderSize;
    for (int32_t i = 0; i < count; ++i, p += stride) {
        colors[i] = redFirst ? XRGBColor(p[0], p[1], p[2]) : XRGBColor(p[2], p[1], p[0]);
    }
    return count;
}

XOrbColorsInitter::XOrbColorsInitter(int32_t id)
    : resource_(NewResource(kPaletteType, id)), paletteId_(id) {}

XOrbColorsInitter::~XOrbColorsInitter() = default;

int32_t XOrbColorsInitter::GetCount() {
    if (!resource_) {
        return 0;
    }
    XLocker lock(*resource_);
    return ReadPalCount(static_cast<const uint8_t *>(resource_->GetData()), resource_->GetSize());
}

void XOrbColorsInitter::Fill(XColorTable &table) {
    XRGBColor colors[XColorTable::kMaxColors];
    std::fill(std::begin(colors), std::end(colors), kBlack);
    int32_t count = GetCount();
    const double gamma = GetGamma();
    if (resource_) {
        // The lock is taken outside the try, so only parse errors gain the palette's id in their
        // message.
        XLocker lock(*resource_);
        try {
            count = ReadPalColors(static_cast<const uint8_t *>(resource_->GetData()),
                                  resource_->GetSize(), colors);
        } catch (const CResourceException &e) {
            throw CResourceException("The palette " + std::to_string(paletteId_) +
                                     " cannot be read: " + e.what());
        }
    }
    table.SetColors(colors, count, paletteId_);
    table.ApplyGamma(gamma);
}

std::unique_ptr<XColorsInitter> MakeOrbColorsInitter(uint32_t /*type*/, int32_t id) {
    return std::make_unique<XOrbColorsInitter>(id);
}
