#include "tools/orbexport/ImageExport.h"

#include "framework/media/XColorTable.h"
#include "framework/media/XGcdImageResource.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPcxResource.h"
#include "framework/media/XResource.h"

#include <stdexcept>

namespace orbexport {

namespace {

void TakeColors(const XColorTable &table, ExportedImage &image) {
    const int32_t count = table.GetCount();
    for (int32_t i = 0; i < count && i < 256; ++i) {
        const XRGBColor color = table.GetEntry(i);
        image.colors[static_cast<size_t>(i)] = {color.Red(), color.Green(), color.Blue()};
    }
}

} // namespace

bool ParseTypeArgument(const std::string &text, uint32_t &type) {
    if (text.size() != 3 && text.size() != 4) {
        return false;
    }
    const std::string padded = text.size() == 3 ? text + " " : text;
    type = 0;
    for (const char c : padded) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            return false;
        }
        type = type << 8 | static_cast<unsigned char>(c);
    }
    return true;
}

ExportedImage DecodeForExport(uint32_t type, int32_t id, std::optional<int32_t> paletteId) {
    if (type != kPcxImageType && type != kGcdImageType) {
        throw std::invalid_argument("only 'PCX ' and 'IMG ' pictures can be exported");
    }
    SetGamma(1.0);
    RegisterStandardImageReaders();
    XImageResourceHolder holder(type == kPcxImageType ? MakePcxResource(type, id)
                                                      : MakeGcdImageResource(type, id));
    auto &image = dynamic_cast<XPcxBaseResource &>(*holder.Get());
    if (image.GetBitsPerPixel() != 8) {
        throw std::invalid_argument("the picture has " + std::to_string(image.GetBitsPerPixel()) +
                                    " bits per pixel; only 8-bit pictures can be exported");
    }

    ExportedImage out;
    out.width = image.GetWidth();
    out.height = image.GetHeight();
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // The stored values, straight from the decoder: no colour translation, and no need for the
    // picture's own palette when another is given.
    {
        XLocker lock(image.GetResource());
        XPcxBits &bits = *image.GetData();
        bits.SetBase(static_cast<const uint8_t *>(image.GetResource().GetData()));
        uint8_t identity[256];
        for (int i = 0; i < 256; ++i) {
            identity[i] = static_cast<uint8_t>(i);
        }
        const XPixelRows rows{out.pixels.data(), out.width, out.width, out.height};
        bits.Decode(rows, image.GetBounds(), image.GetBounds(), identity);
    }

    if (paletteId) {
        TakeColors(XColorTable(*paletteId), out);
    } else if (auto *pcx = dynamic_cast<XPcxResource *>(&image)) {
        if (pcx->GetColorTable() != nullptr) {
            TakeColors(*pcx->GetColorTable(), out);
        }
    } else {
        TakeColors(XColorTable(dynamic_cast<XGcdImageResource &>(image).GetPaletteId()), out);
    }
    return out;
}

} // namespace orbexport
