#pragma once
// The body of an uncompressed 8-bit BMP file, as the bitmap and icon resources hold it, built
// at compile time: a BITMAPINFOHEADER (one plane, 8 bits, 2,835 pixels a metre both ways, every
// colour used and important), the colour table (blue, green, red, 0 for each colour), then the
// pixel rows bottom up, each padded with zeros to a multiple of four bytes.

#include <array>
#include <cstddef>
#include <cstdint>

namespace resources {

constexpr size_t IndexedDibStride(size_t width) {
    return (width + 3) & ~size_t{3};
}

constexpr size_t IndexedDibBytes(size_t width, size_t height, size_t colours) {
    return 40 + 4 * colours + IndexedDibStride(width) * height;
}

// `pixel(x, y)` gives the colour index at column x of row y, rows counted from the top.
template <size_t Width, size_t Height, size_t Colours, class Pixel>
constexpr std::array<uint8_t, IndexedDibBytes(Width, Height, Colours)>
MakeIndexedDib(const uint8_t (&colours)[4 * Colours], Pixel pixel) {
    constexpr size_t kStride = IndexedDibStride(Width);
    std::array<uint8_t, IndexedDibBytes(Width, Height, Colours)> dib{};
    constexpr uint32_t kHeader[] = {40,
                                    Width,
                                    Height,
                                    1u | 8u << 16, // planes, bits a pixel
                                    0,             // uncompressed
                                    kStride * Height,
                                    2835,
                                    2835,
                                    Colours,
                                    Colours};
    size_t at = 0;
    for (const uint32_t word : kHeader) {
        for (int shift = 0; shift < 32; shift += 8) {
            dib[at++] = static_cast<uint8_t>(word >> shift & 0xFF);
        }
    }
    for (const uint8_t byte : colours) {
        dib[at++] = byte;
    }
    for (size_t row = 0; row < Height; ++row) {
        const size_t y = Height - 1 - row;
        for (size_t x = 0; x < kStride; ++x) {
            dib[at++] = x < Width ? static_cast<uint8_t>(pixel(x, y)) : uint8_t{0};
        }
    }
    return dib;
}

} // namespace resources
