#pragma once
// Shared pieces of the font tests: glyph sheets drawn pixel by pixel, fonts put in an archive at
// the head of the chain, and 8-bit destinations to draw into.

#include "framework/media/CDibG.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XPixelMap.h"
#include "platform/PaletteDisplay.h"
#include "tests/text/TextTestSupport.h"
#include "tools/imagelib/ImageWriter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace fonttest {

constexpr uint8_t kInk = 5;
constexpr uint8_t kRaise = 3;
constexpr uint8_t kMarker = 4;

struct GlyphSpec {
    int32_t width = 1;
    int32_t ascent = 0;
    int32_t descent = 0;
    bool raised = false; // a raised glyph: its box is the top `descent` rows... see Band
};

// A sheet of bands, each a baseline row of glyph boxes filled with ink and closed by markers.
// A raised glyph puts its raise-marker pixel `descent + 1` rows below its top marker, so its
// drawn box is `descent` rows high, and gets no descent marker.
class SheetBuilder {
public:
    explicit SheetBuilder(int32_t width = 64) : width_(width) {}

    void AddBand(const std::vector<GlyphSpec> &glyphs) { bands_.push_back(glyphs); }
    // Extra baseline rows with nothing on them.
    void AddEmptyBaselines(int32_t n) { emptyBaselines_ += n; }

    imagewriter::Picture Build() const {
        int32_t height = 2;
        std::vector<int32_t> bases;
        for (const auto &band : bands_) {
            int32_t ascent = 0;
            int32_t descent = 0;
            for (const GlyphSpec &g : band) {
                ascent = std::max(ascent, g.ascent);
                descent = std::max(descent, g.raised ? 0 : g.descent);
            }
            bases.push_back(height + 1 + ascent);
            height += ascent + descent + 3;
        }
        const int32_t firstEmpty = height;
        height += emptyBaselines_ * 2;
        imagewriter::Picture p;
        p.width = width_;
        p.height = height;
        p.pixels.assign(static_cast<size_t>(width_ * height), 0);
        const auto plot = [&](int32_t x, int32_t y, uint8_t v) {
            p.pixels[static_cast<size_t>(y * width_ + x)] = v;
        };
        plot(0, 0, kInk);
        plot(0, 1, kRaise);
        for (size_t b = 0; b < bands_.size(); ++b) {
            const int32_t base = bases[b];
            plot(0, base, kMarker);
            int32_t x = 1;
            for (const GlyphSpec &g : bands_[b]) {
                const int32_t last = x + g.width - 1;
                const int32_t top = base - g.ascent;
                const int32_t bottom = g.raised ? top + g.descent : base + g.descent + 1;
                for (int32_t y = top; y < bottom; ++y) {
                    for (int32_t c = x; c <= last; ++c) {
                        plot(c, y, kInk);
                    }
                }
                plot(last, top - 1, kMarker);
                if (g.raised) {
                    plot(last, bottom, kRaise);
                } else {
                    plot(last, bottom, kMarker);
                }
                plot(last + 1, base, kMarker);
                x = last + 2;
            }
        }
        for (int32_t i = 0; i < emptyBaselines_; ++i) {
            plot(0, firstEmpty + 2 * i, kMarker);
        }
        return p;
    }

private:
    int32_t width_;
    std::vector<std::vector<GlyphSpec>> bands_;
    int32_t emptyBaselines_ = 0;
};

inline std::array<imagewriter::Rgb, 256> GreyPalette() {
    std::array<imagewriter::Rgb, 256> palette{};
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        palette[static_cast<size_t>(i)] = {v, v, v};
    }
    return palette;
}

// Fonts in an archive at the head of the chain, on a display the image readers can use.
class FontFixture : public texttest::ArchiveFixture {
protected:
    void SetUp() override {
        platform::PaletteDisplay::Instance().Reset(16, 8);
        CDibG::InitDisplay(nullptr);
        RegisterStandardImageReaders();
    }
    void TearDown() override {
        CDibG::ResetDisplay();
        platform::PaletteDisplay::Instance().Reset();
        texttest::ArchiveFixture::TearDown();
    }
    void AddFont(int32_t id, const std::string &description, const imagewriter::Picture &sheet) {
        writer_.Add(kTextType, id, std::string_view(description));
        AddSheet(id, sheet);
    }
    void AddSheet(int32_t id, const imagewriter::Picture &sheet) {
        writer_.Add(kPcxImageType, id, imagewriter::WritePcx(sheet, GreyPalette()));
    }
    void Publish() { Open(writer_); }

    orb::OrbArchiveWriter writer_;
};

// An 8-bit destination cleared to 0, and a way to read its pixels.
inline void Clear(XPixelMap &map) {
    XLocker lock(map);
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        std::memset(map.GetPixelAddress(0, y), 0, static_cast<size_t>(map.GetWidth()));
    }
}

inline uint8_t PixelAt(XPixelMap &map, int32_t x, int32_t y) {
    XLocker lock(map);
    return *map.GetPixelAddress(x, y);
}

// One row of the map as text: '.' for 0, the digit for 1-9, '#' for anything else.
inline std::string Row(XPixelMap &map, int32_t y, int32_t from, int32_t to) {
    std::string row;
    for (int32_t x = from; x < to; ++x) {
        const uint8_t v = PixelAt(map, x, y);
        row += v == 0 ? '.' : (v < 10 ? static_cast<char>('0' + v) : '#');
    }
    return row;
}

} // namespace fonttest
