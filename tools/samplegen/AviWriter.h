#pragma once
// Writes a small AVI movie as the era's logo clips were: palettised 8-bit frames, each a key
// frame coded with the bitmap run-length code (BI_RLE8), and 8-bit mono PCM sound interleaved
// one chunk per frame, with the index at the end.

#include "tools/imagelib/ImageWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace samplegen {

struct AviMovie {
    int32_t width = 0;
    int32_t height = 0;
    int32_t framesPerSecond = 10;
    std::array<imagewriter::Rgb, 256> palette{};
    std::vector<imagewriter::Picture> frames; // each width x height
    uint32_t sampleRate = 22050;
    std::vector<uint8_t> sound; // unsigned 8-bit mono; split evenly over the frames
};

// The rows of the picture in the BI_RLE8 code, bottom row first: runs of up to 255, each row
// closed by an end-of-line mark and the last by the end-of-bitmap mark.
std::vector<uint8_t> EncodeRle8(const imagewriter::Picture &picture);

std::vector<uint8_t> WriteAvi(const AviMovie &movie);

} // namespace samplegen
