#include "resources/BitmapTable.h"

#include "resources/GrowSlidePictures.h"

#include <array>
#include <cstring>

namespace resources {

namespace {

struct Entry {
    const char *name;
    BitmapResource bitmap;
};

// 1016: the main frame's background tile, 32 x 32, a dark blue weave of four colours: one 16 x 16
// cell of the weave (colour indices, rows as stored) repeated twice across and twice down.
constexpr char kWeaveCell[16][17] = {
    "2221333300000002", "1322133300000022", "3332213300000221", "3333221300002210",
    "3333322100022100", "3333332210221000", "3333333222210000", "3333333322100000",
    "0000000222213333", "0000002213221333", "0000022133322133", "0000221033332213",
    "0002210033333221", "1022100033333322", "2221000033333332", "2210000033333333",
};

constexpr size_t kTileSide = 32;
constexpr size_t kTileHeaderBytes = 40 + 4 * 4;

constexpr std::array<uint8_t, kTileHeaderBytes + kTileSide * kTileSide> MakeFrameTile() {
    std::array<uint8_t, kTileHeaderBytes + kTileSide * kTileSide> tile{};
    // BITMAPINFOHEADER: 40 bytes, 32 x 32, one plane, 8 bits, uncompressed, 1,024 bytes of
    // pixels, 2,835 pixels a metre both ways, four colours used and important.
    constexpr uint8_t kHeader[] = {0x28, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x00,
                                   0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0x00, 0x04, 0x00, 0x00, 0x13, 0x0B, 0x00, 0x00, 0x13, 0x0B,
                                   0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
    // Blue, green, red, 0.
    constexpr uint8_t kColours[] = {0x3C, 0x1C, 0x14, 0x00, 0x5C, 0x2E, 0x20, 0x00,
                                    0x80, 0x46, 0x30, 0x00, 0x28, 0x12, 0x0E, 0x00};
    size_t at = 0;
    for (const uint8_t byte : kHeader) {
        tile[at++] = byte;
    }
    for (const uint8_t byte : kColours) {
        tile[at++] = byte;
    }
    for (size_t y = 0; y < kTileSide; ++y) {
        for (size_t x = 0; x < kTileSide; ++x) {
            tile[at++] = static_cast<uint8_t>(kWeaveCell[y % 16][x % 16] - '0');
        }
    }
    return tile;
}

constexpr auto kFrameTile = MakeFrameTile();

// 1011: the adult options' slider thumb, 27 x 17, three 9 x 16 frames side by side: normal at
// x 0, pressed at 9, focused at 18 (the last row is spare). Colour indices: 0 the surround
// (teal, which the slider floods with the button face), 1 black, 2 shadow grey, 3 white,
// 4 button face, 5 dark blue (the focused grip). Rows top first.
// clang-format off
constexpr char kThumbArt[17][28] = {
    "333333331111111113333333331",
    "344444421244444443344444421",
    "344444421244444443344444421",
    "344444421244444443345454421",
    "344444421244444443344444421",
    "344444421244444443345454421",
    "344444421244444443344444421",
    "344444421244444443345454421",
    "344444421244444443344444421",
    "344444421244444443345454421",
    "344444421244444443344444421",
    "034444210024444430034444210",
    "003442100002443300003442100",
    "000321000000233000000321000",
    "000010000000030000000010000",
    "000000000000000000000000000",
    "000000000000000000000000000",
};
// clang-format on

constexpr size_t kThumbWidth = 27;
constexpr size_t kThumbHeight = 17;
constexpr size_t kThumbStride = 28; // rows padded to four bytes
constexpr size_t kThumbColours = 6;
constexpr size_t kThumbBytes = 40 + kThumbColours * 4 + kThumbStride * kThumbHeight;

constexpr std::array<uint8_t, kThumbBytes> MakeThumb() {
    std::array<uint8_t, kThumbBytes> dib{};
    // BITMAPINFOHEADER: 27 x 17, one plane, 8 bits, uncompressed, six colours.
    constexpr uint8_t kHeader[] = {0x28, 0x00, 0x00, 0x00, 27,   0x00, 0x00, 0x00, 17,   0x00,
                                   0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0xDC, 0x01, 0x00, 0x00, 0x13, 0x0B, 0x00, 0x00, 0x13, 0x0B,
                                   0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00};
    // Blue, green, red, 0.
    constexpr uint8_t kColours[] = {0x80, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0x80, 0x80, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0x00,
                                    0xC0, 0xC0, 0xC0, 0x00, 0x80, 0x00, 0x00, 0x00};
    size_t at = 0;
    for (const uint8_t byte : kHeader) {
        dib[at++] = byte;
    }
    for (const uint8_t byte : kColours) {
        dib[at++] = byte;
    }
    // Bottom-up rows.
    for (size_t row = 0; row < kThumbHeight; ++row) {
        const char *line = kThumbArt[kThumbHeight - 1 - row];
        for (size_t x = 0; x < kThumbStride; ++x) {
            dib[at++] = x < kThumbWidth ? static_cast<uint8_t>(line[x] - '0') : 0;
        }
    }
    return dib;
}

constexpr auto kThumb = MakeThumb();

constexpr Entry kBitmaps[] = {
    {"#1011", {kThumb.data(), kThumb.size()}},
    {"#1016", {kFrameTile.data(), kFrameTile.size()}},
};

} // namespace

BitmapResource FindBitmap(const char *name) {
    if (name == nullptr || *name == 0) {
        return {};
    }
    for (const Entry &entry : kBitmaps) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.bitmap;
        }
    }
    return FindGrowSlideBitmap(name);
}

} // namespace resources
