#include "resources/IconTable.h"

#include "resources/GrowSlidePictures.h"

#include <array>
#include <cstring>

namespace resources {

namespace {

constexpr int kIconSide = 32;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kPaletteBytes = 4 * 4;
constexpr size_t kIconBytes = kInfoHeaderBytes + kPaletteBytes + kIconSide * kIconSide;

// 1000: the program's icon, 32 x 32: a sand island with a tree in a blue sea, four colours,
// drawn top row first: '.' sea, 'S' sand, 'G' green, 'W' white surf.
// clang-format off
constexpr const char *kProgramIconPicture[kIconSide] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................G...............",
    "................G...............",
    "...............GGG..............",
    "...............GGG..............",
    "..............GGGGG.............",
    "..............GGGGG.............",
    ".............GGGGGGG............",
    ".............GGGGGGG............",
    "............GGGGGGGGG...........",
    "............GGGGGGGGG...........",
    ".........WWGGGGGGGGGGGW.........",
    "......WWWSSGGGGGGGGGGGSWWW......",
    "....WWSSSSGGGGGGGGGGGGGSSSWW....",
    "...WWSSSSSGGGGGGGGGGGGGSSSSWW...",
    "..WWSSSSSSSSSSSGGSSSSSSSSSSSWW..",
    "..WSSSSSSSSSSSSGGSSSSSSSSSSSSW..",
    ".WWSSSSSSSSSSSSGGSSSSSSSSSSSSWW.",
    "..WSSSSSSSSSSSSSSSSSSSSSSSSSSW..",
    "..WWSSSSSSSSSSSSSSSSSSSSSSSSWW..",
    "...WWSSSSSSSSSSSSSSSSSSSSSSWW...",
    "....WWSSSSSSSSSSSSSSSSSSSSWW....",
    "......WWWSSSSSSSSSSSSSSWWW......",
    ".........WWWWWWWWWWWWWW.........",
    "................................",
    "................................",
    "................................",
};
// clang-format on

constexpr uint8_t ColourIndex(char pixel) {
    return pixel == 'S' ? 1 : pixel == 'G' ? 2 : pixel == 'W' ? 3 : 0;
}

// An 8-bit BMP body: a BITMAPINFOHEADER (32 x 32, 2835 pixels a metre, four colours), the
// palette as blue, green, red, 0, then the rows bottom up.
constexpr std::array<uint8_t, kIconBytes> MakeProgramIcon() {
    std::array<uint8_t, kIconBytes> bytes{};
    const uint32_t header[] = {kInfoHeaderBytes,
                               kIconSide,
                               kIconSide,
                               1u | 8u << 16,
                               0,
                               kIconSide * kIconSide,
                               2835,
                               2835,
                               4,
                               4};
    size_t at = 0;
    for (uint32_t word : header) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes[at++] = static_cast<uint8_t>(word >> shift & 0xFF);
        }
    }
    const uint8_t palette[kPaletteBytes] = {0xA0, 0x50, 0x20, 0, 0x70, 0xD0, 0xE8, 0,
                                            0x30, 0x90, 0x30, 0, 0xFF, 0xFF, 0xFF, 0};
    for (uint8_t value : palette) {
        bytes[at++] = value;
    }
    for (int row = kIconSide - 1; row >= 0; --row) {
        for (int column = 0; column < kIconSide; ++column) {
            bytes[at++] = ColourIndex(kProgramIconPicture[row][column]);
        }
    }
    return bytes;
}

constexpr std::array<uint8_t, kIconBytes> kProgramIcon = MakeProgramIcon();

struct Entry {
    const char *name;
    BitmapResource icon;
};

constexpr Entry kIcons[] = {
    {"#1000", {kProgramIcon.data(), kProgramIcon.size()}},
};

} // namespace

BitmapResource FindIcon(const char *name) {
    if (name == nullptr) {
        return {};
    }
    for (const Entry &entry : kIcons) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.icon;
        }
    }
    return FindGrowSlideIcon(name);
}

} // namespace resources
