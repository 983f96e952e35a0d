#pragma once
// Makes a bitmap font of the text engine from a system face: the description text ('TEX ') and
// the 8-bit glyph sheet ('PCX ') of one font id, as the engine's font reader reads them.
//
// Each character is rasterised by platform/Fonts at the pixel size and cut to a run as wide as
// its ink, from its first inked column to its last, so the spacing the engine adds after every
// character (1, or more where a box raises it) is the gap between two letters, as in a sheet
// drawn by hand; a character without ink (the space) gets a run as wide as its advance, rounded
// to a pixel, less that spacing. The sheet holds up to ten bands, each a baseline row with its
// glyphs side by side, closed by marker pixels, and in each glyph's last column a marker pixel
// above its ink and one below. The face's kerning pairs, rounded to pixels, go into the
// description, each drawing its two letters at most as close as leaves a blank column between
// their strokes.

#include "tools/imagelib/ImageWriter.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fontgen {

struct Options {
    std::string face = "Liberation Sans";
    int32_t pixelSize = 16;
    bool bold = false;
    // Also 160-255, read as Windows-1252.
    bool upperHalf = false;
    // The ink; the sample palette's black by default.
    uint8_t ink = 110;
    uint8_t raiseMarker = 106;
    uint8_t marker = 107;
    // The font's name; empty gives "<family> <size>".
    std::string name;
};

struct KerningPair {
    uint8_t left = 0;
    uint8_t right = 0;
    int16_t amount = 0;
};

struct GeneratedFont {
    std::string description;
    imagewriter::Picture sheet;
    // What the reader should find: per character, whether it has a glyph, its width (the run),
    // ascent and descent; and the pairs.
    std::array<bool, 256> hasGlyph{};
    std::array<int16_t, 256> width{};
    std::array<int16_t, 256> ascent{};
    std::array<int16_t, 256> descent{};
    std::vector<KerningPair> kerning;
};

struct FontGenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws FontGenError when the face is not installed (fontconfig's stand-in for it is refused) or
// the options are unusable.
GeneratedFont Generate(const Options &options);

} // namespace fontgen
