#include "resources/BitmapTable.h"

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

constexpr Entry kBitmaps[] = {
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
    return {};
}

} // namespace resources
