/*
 * Builds picture and palette files in memory and returns their bytes. Each writer starts from a
 * zero-filled header and sets fields by offset, so a field it does not set stays 0. PCX and GCD
 * settle the row length first, then check the sizes, then share one run-length encoder, because
 * the header and the coded rows must agree on that length. BMP rows are stored uncoded. Sizes that
 * a format's writer refuses raise std::invalid_argument before any output is built.
 */
#include "tools/imagelib/ImageWriter.h"

#include <algorithm>
#include <stdexcept>

namespace imagewriter {

namespace {

// Overwrites two bytes in place, so the buffer must already reach offset + 1. 0x1234 is stored as
// 12 34 in big-endian order and as 34 12 otherwise.
void Put16(std::vector<uint8_t> &out, size_t offset, uint16_t value, bool bigEndian) {
    out[offset] = static_cast<uint8_t>(bigEndian ? value >> 8 : value);
    out[offset + 1] = static_cast<uint8_t>(bigEndian ? value : value >> 8);
}

// The two halves change places as well as the bytes inside them: 0x01020304 becomes 01 02 03 04 in
// big-endian order and 04 03 02 01 in little-endian order.
void Put32(std::vector<uint8_t> &out, size_t offset, uint32_t value, bool bigEndian) {
    Put16(out, offset + (bigEndian ? 0 : 2), static_cast<uint16_t>(value >> 16), bigEndian);
    Put16(out, offset + (bigEndian ? 2 : 0), static_cast<uint16_t>(value), bigEndian);
}

// Width 5 gives 6 and width 6 stays 6. A given length above 0 is taken as it is, even when odd;
// CheckPicture then refuses one shorter than the picture.
int32_t EvenBytesPerLine(int32_t given, int32_t width) {
    return given > 0 ? given : (width + 1) & ~1;
}

void CheckPicture(const Picture &picture, int32_t bytesPerLine) {
    // The signs are tested before the product, so a negative size never reaches the cast to
    // size_t. The limit of 32767 keeps the sizes and the row length within the 16-bit header
    // fields.
    if (picture.width < 1 || picture.height < 1 || picture.width > 32767 ||
        picture.height > 32767 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height ||
        bytesPerLine < picture.width || bytesPerLine > 32767) {
        throw std::invalid_argument("the picture's sizes cannot be written");
    }
}

} // namespace

std::vector<uint8_t> EncodeRows(const Picture &picture, int32_t bytesPerLine, uint8_t padding) {
    std::vector<uint8_t> out;
    // One buffer serves all rows: each copy replaces only the first picture.width values, so the
    // padding behind them survives from row to row. The copy needs bytesPerLine to be at least the
    // width, which both writers ensure with CheckPicture.
    std::vector<uint8_t> row(static_cast<size_t>(bytesPerLine), padding);
    for (int32_t y = 0; y < picture.height; ++y) {
        std::copy_n(picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width,
                    picture.width, row.begin());
        // Runs stop at the end of the row, so a repeat that continues in the next row starts a new
        // run there.
        for (size_t x = 0; x < row.size();) {
            const uint8_t value = row[x];
            size_t count = 1;
            while (x + count < row.size() && count < 63 && row[x + count] == value) {
                ++count;
            }
            // A byte with its top two bits set is a count, with the length in the low six bits,
            // hence the limit of 63 and the run of one for large values. The values 5 5 5 200
            // become C3 05 C1 C8.
            if (count > 1 || value >= 0xC0) {
                out.push_back(static_cast<uint8_t>(0xC0 | count));
            }
            out.push_back(value);
            x += count;
        }
    }
    return out;
}

std::vector<uint8_t> WritePcx(const Picture &picture, const std::array<Rgb, 256> &palette,
                              const PcxOptions &options) {
    const int32_t bytesPerLine = EvenBytesPerLine(options.bytesPerLine, picture.width);
    CheckPicture(picture, bytesPerLine);
    std::vector<uint8_t> out(128, 0);
    out[0] = 10; // maker
    out[1] = 5;  // version
    out[2] = 1;  // run-length encoded
    out[3] = 8;  // bits per pixel per plane
    Put16(out, 4, static_cast<uint16_t>(options.xMin), false);
    Put16(out, 6, static_cast<uint16_t>(options.yMin), false);
    // The window's far corner is inclusive: a picture 320 wide with xMin 0 stores 319.
    Put16(out, 8, static_cast<uint16_t>(options.xMin + picture.width - 1), false);
    Put16(out, 10, static_cast<uint16_t>(options.yMin + picture.height - 1), false);
    Put16(out, 12, 72, false);
    Put16(out, 14, 72, false);
    out[65] = 1; // planes
    Put16(out, 66, static_cast<uint16_t>(bytesPerLine), false);
    Put16(out, 68, 1, false); // colour palette
    const std::vector<uint8_t> rows = EncodeRows(picture, bytesPerLine);
    out.insert(out.end(), rows.begin(), rows.end());
    // PCX readers look for this marker 769 bytes before the end of the file, so nothing may follow
    // the 256 colours.
    out.push_back(12);
    for (const Rgb &color : palette) {
        out.insert(out.end(), {color.red, color.green, color.blue});
    }
    return out;
}

std::vector<uint8_t> WriteGcd(const Picture &picture, int32_t paletteId,
                              const GcdOptions &options) {
    const int32_t bytesPerLine = EvenBytesPerLine(options.bytesPerLine, picture.width);
    CheckPicture(picture, bytesPerLine);
    const bool big = options.bigEndian;
    std::vector<uint8_t> out(68u + options.gap, 0);
    // This field is 32 less than the offset at which the rows start, so it has to grow with the
    // gap: 36 without one, 40 with a gap of 4.
    Put16(out, 10, static_cast<uint16_t>(68 - 32 + options.gap), big);
    Put16(out, 36, static_cast<uint16_t>(picture.height), big);
    Put16(out, 38, static_cast<uint16_t>(picture.width), big);
    Put16(out, 40, static_cast<uint16_t>(options.originX), big);
    Put16(out, 42, static_cast<uint16_t>(options.originY), big);
    out[44] = 8;
    Put16(out, 46, static_cast<uint16_t>(bytesPerLine), big);
    Put32(out, 48, static_cast<uint32_t>(paletteId), big);
    const std::vector<uint8_t> rows = EncodeRows(picture, bytesPerLine);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

std::vector<uint8_t> WritePal(const std::vector<Rgb> &colors, uint16_t format) {
    // The colour count is stored in 16 bits, so a longer list is refused instead of having its
    // count cut. An empty list is accepted and gives the 18-byte header alone.
    if (format < 1 || format > 4 || colors.size() > 0xFFFF) {
        throw std::invalid_argument("a palette is written in layout 1 to 4");
    }
    std::vector<uint8_t> out(18, 0);
    Put16(out, 4, static_cast<uint16_t>(colors.size()), false);
    Put16(out, 6, format, false);
    const bool redFirst = format <= 2;
    const bool spare = format == 2 || format == 4;
    for (const Rgb &c : colors) {
        if (redFirst) {
            out.insert(out.end(), {c.red, c.green, c.blue});
        } else {
            out.insert(out.end(), {c.blue, c.green, c.red});
        }
        if (spare) {
            out.push_back(0);
        }
    }
    return out;
}

std::vector<uint8_t> WriteBmp(const Picture &picture, const std::array<Rgb, 256> &palette) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        throw std::invalid_argument("a BMP picture needs a size and one value per pixel");
    }
    // The file header, the information header and 256 colours of four bytes put the first pixel at
    // offset 1078.
    constexpr uint32_t kPixelOffset = 14 + 40 + 256 * 4;
    // Width 5 takes a stride of 8, and the three spare bytes keep the 0 the buffer is filled with.
    const size_t stride = (static_cast<size_t>(picture.width) + 3) / 4 * 4;
    const size_t pixelBytes = stride * static_cast<size_t>(picture.height);
    std::vector<uint8_t> out(kPixelOffset + pixelBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()), false);
    Put32(out, 10, kPixelOffset, false);
    Put32(out, 14, 40, false);
    Put32(out, 18, static_cast<uint32_t>(picture.width), false);
    // A positive height tells BMP readers that the rows run from the bottom up, which the copy
    // loop below must match.
    Put32(out, 22, static_cast<uint32_t>(picture.height), false);
    Put16(out, 26, 1, false);
    Put16(out, 28, 8, false);
    Put32(out, 34, static_cast<uint32_t>(pixelBytes), false);
    for (size_t i = 0; i < 256; ++i) {
        // A BMP colour entry is blue, green, red and a reserved byte, which stays 0.
        out[54 + 4 * i] = palette[i].blue;
        out[55 + 4 * i] = palette[i].green;
        out[56 + 4 * i] = palette[i].red;
    }
    for (int32_t y = 0; y < picture.height; ++y) {
        // Row 0 goes last: in a picture three rows high it starts two strides after the pixel
        // offset, and row 2 starts right at it.
        uint8_t *row = &out[kPixelOffset + stride * static_cast<size_t>(picture.height - 1 - y)];
        for (int32_t x = 0; x < picture.width; ++x) {
            row[x] = picture.At(x, y);
        }
    }
    return out;
}

} // namespace imagewriter
