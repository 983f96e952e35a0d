#pragma once
// Writes the game's picture formats: PCX images with their palette at the end, GCD images
// ('IMG ') with their 68-byte header in either byte order, and 'PAL ' palettes in each of
// their four layouts. The rows of both image kinds use the PCX run-length code. Also writes
// the plain 8-bit BMP files the register program shows.
//
// These exist for the project's own tools, the sample data and the tests; the game only reads.
// They write valid files only. Tests that need damaged ones change the bytes afterwards.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imagewriter {

// An 8-bit picture, rows top first, `width` values each.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    uint8_t At(int32_t x, int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// The run-length code of the picture, each row `bytesPerLine` values long (the width and then
// `padding` values). Repeats become runs of at most 63; a lone value of 192 or more becomes a
// run of one, as the code requires.
std::vector<uint8_t> EncodeRows(const Picture &picture, int32_t bytesPerLine, uint8_t padding = 0);

struct PcxOptions {
    // 0 gives the width rounded up to an even count, as the PCX format asks.
    int32_t bytesPerLine = 0;
    int16_t xMin = 0;
    int16_t yMin = 0;
};

// A version 5, 8-bit, one-plane PCX file with the 256 colours after the marker byte 12.
std::vector<uint8_t> WritePcx(const Picture &picture, const std::array<Rgb, 256> &palette,
                              const PcxOptions &options = {});

struct GcdOptions {
    // The header's fields in big-endian order (an archive of that order).
    bool bigEndian = false;
    // 0 gives the width rounded up to an even count.
    int32_t bytesPerLine = 0;
    int16_t originX = 0;
    int16_t originY = 0;
    // Bytes between the 68-byte header and the rows.
    uint16_t gap = 0;
};

std::vector<uint8_t> WriteGcd(const Picture &picture, int32_t paletteId,
                              const GcdOptions &options = {});

// A 'PAL ' resource of the colours in layout 1 (red, green, blue), 2 (the same and a spare
// byte), 3 (blue, green, red) or 4 (the same and a spare byte).
std::vector<uint8_t> WritePal(const std::vector<Rgb> &colors, uint16_t format = 1);

// An uncompressed 8-bit BMP file: a 40-byte Windows header, all 256 colours, the rows bottom
// first, each padded to a multiple of 4 bytes.
std::vector<uint8_t> WriteBmp(const Picture &picture, const std::array<Rgb, 256> &palette);

} // namespace imagewriter
