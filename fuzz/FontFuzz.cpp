// Feeds random descriptions and glyph sheets to the bitmap-font reader. The input splits into a
// description (its length in the first two bytes) and a sheet: a width and a height byte and
// then the pixels, written as an 8-bit PCX picture. Both go into an in-memory archive under one
// id; the font is read, measured and drawn into a small map with a colour map, an underline, a
// tab list and a justified line. Lying sections, kerning lines, markers and runs must give a
// font of what can be read; a crash, an out-of-bounds read, a leak or a hang is a finding.

#include "framework/media/CDibG.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "fuzz/MemoryArchive.h"
#include "platform/PaletteDisplay.h"
#include "text/CTextBuffer.h"
#include "text/CTextFont.h"
#include "tools/imagelib/ImageWriter.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int32_t kFontId = 900012;

void Exercise(CTextFont &font) {
    XPixelMap dest(XSize(64, 32));
    font.SetDestination(&dest, XPoint());
    const CTextBuffer text("Ab \tV\"\\y z\xE9\xFF q");
    const CTextTabList tabs = {{9, CTextTabStop::kLeft, '.'}, {4, CTextTabStop::kRight, 'A'}};
    font.SetPen(-5, 12);
    font.DrawRange(text, 0, text.GetLength(), nullptr, &tabs);
    font.GetColorMap().Set(font.GetInkColor(), 9);
    font.GetColorMap().SetUnderline(1);
    font.GetColorMap().SetCountdown(3);
    font.SetPen(40, 30);
    const XRect clip(2, 2, 60, 31);
    font.DrawRange(text, 0, text.GetLength(), &clip, &tabs);
    font.SetPen(3, 20);
    font.DrawJustified(text, 0, text.GetLength(), 50, nullptr, &tabs);
    CTextMetrics metrics;
    font.Measure(text, metrics, &tabs);
    for (int32_t x = -2; x < 40; x += 7) {
        font.CharIndexAtX(text, 1, text.GetLength(), x, &tabs);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool ready = [] {
        platform::PaletteDisplay::Instance().Reset(16, 8);
        CDibG::InitDisplay(nullptr);
        RegisterStandardImageReaders();
        return true;
    }();
    (void)ready;
    if (size < 4) {
        return 0;
    }
    const size_t textLength = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    const std::string description(reinterpret_cast<const char *>(data + 2), textLength);
    const uint8_t *rest = data + 2 + textLength;
    const size_t restSize = size - 2 - textLength;
    imagewriter::Picture sheet;
    sheet.width = restSize > 0 ? std::max(rest[0], uint8_t{1}) : 1;
    sheet.height = restSize > 1 ? std::max(rest[1], uint8_t{1}) : 1;
    sheet.pixels.assign(static_cast<size_t>(sheet.width * sheet.height), 0);
    if (restSize > 2) {
        std::copy_n(rest + 2, std::min(restSize - 2, sheet.pixels.size()), sheet.pixels.begin());
    }

    orb::OrbArchiveWriter writer;
    writer.Add(kTextType, kFontId, description);
    writer.Add(kPcxImageType, kFontId, imagewriter::WritePcx(sheet, {}));
    const std::vector<uint8_t> archive = writer.Build();
    try {
        AddResourceFetcher(fuzzsupport::OpenMemoryArchive(archive));
        CTextFont font(kFontId, 1, nullptr);
        Exercise(font);
    } catch (const CException &) {
    }
    ReleaseAllResourceFetchers();
    return 0;
}
