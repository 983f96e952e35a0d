/*
 * Decodes a picture from the resource chain to its stored 8-bit values and 256 colours, and
 * exports one from an archive to a PNG file. ExportFromArchive puts the archive in the chain,
 * decodes and then writes; DecodeForExport by itself works with whatever the chain already holds.
 */
#include "tools/orbexport/ImageExport.h"

#include "tools/orbexport/ArchiveInChain.h"

#include "framework/media/XColorTable.h"
#include "framework/media/XGcdImageResource.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPcxResource.h"
#include "framework/media/XResource.h"

#include "platform/Exceptions.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <stdexcept>

namespace orbexport {

namespace {

void TakeColors(const XColorTable &table, ExportedImage &image) {
    const int32_t count = table.GetCount();
    // Entries past 256 are dropped, and a shorter table leaves the remaining colours as they were,
    // black in a new ExportedImage.
    for (int32_t i = 0; i < count && i < 256; ++i) {
        const XRGBColor color = table.GetEntry(i);
        image.colors[static_cast<size_t>(i)] = {color.Red(), color.Green(), color.Blue()};
    }
}

} // namespace

ExportedImage DecodeForExport(uint32_t type, int32_t id, std::optional<int32_t> paletteId) {
    if (type != kPcxImageType && type != kGcdImageType) {
        throw std::invalid_argument("only 'PCX ' and 'IMG ' pictures can be exported");
    }
    // The gamma is set ahead of the colour lookups below and is not put back afterwards.
    SetGamma(1.0);
    RegisterStandardImageReaders();
    XImageResourceHolder holder(type == kPcxImageType ? MakePcxResource(type, id)
                                                      : MakeGcdImageResource(type, id));
    // Both kinds are handled through their common base from here on. A cast to a reference throws
    // std::bad_cast on a mismatch instead of giving null.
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
        // The block holds the lock until Decode is done, because the decoder reads through the
        // data pointer taken under it.
        XLocker lock(image.GetResource());
        XPcxBits &bits = *image.GetData();
        bits.SetBase(static_cast<const uint8_t *>(image.GetResource().GetData()));
        // Decode takes a translation table; mapping each value to itself keeps the stored values.
        uint8_t identity[256];
        for (int i = 0; i < 256; ++i) {
            identity[i] = static_cast<uint8_t>(i);
        }
        const XPixelRows rows{out.pixels.data(), out.width, out.width, out.height};
        bits.Decode(rows, image.GetBounds(), image.GetBounds(), identity);
    }

    // A given palette wins over the picture's own. A PCX picture without a colour table leaves all
    // colours black, while a GCD picture names its palette by id, which is looked up only in this
    // last case.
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

void ExportFromArchive(const std::string &archivePath, uint32_t type, int32_t id,
                       std::optional<int32_t> paletteId, const std::string &outPath) {
    // Declared outside the try block so that the archive stays in the chain through decoding and
    // writing, and leaves it on return or when an exception passes through.
    const ArchiveInChain archive(archivePath, type, id);
    ExportedImage image;
    try {
        image = DecodeForExport(type, id, paletteId);
    } catch (const CException &e) {
        throw std::runtime_error(archivePath + ": " + e.what());
    } catch (const std::invalid_argument &e) {
        // The invalid_argument messages of DecodeForExport do not say which picture they mean, so
        // the resource's name is added here.
        throw std::runtime_error(archivePath + ": " + ResourceName(type, id) + ": " + e.what());
    }
    WritePng(image, outPath);
}

} // namespace orbexport
