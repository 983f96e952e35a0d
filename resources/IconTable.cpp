/*
 * Draws the program's own icon at compile time and finds icons by name. ColourIndex turns the
 * letters of the picture into colour numbers, MakeIndexedDib packs those into a bitmap body, and
 * kIcons lists the result. FindIcon looks there first and then asks the Grow Slides pictures.
 */
#include "resources/IconTable.h"

#include "resources/GrowSlidePictures.h"
#include "resources/IndexedDib.h"

#include <array>
#include <cstring>

namespace resources {

namespace {

constexpr size_t kIconSide = 32;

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
    // The numbers are places in kProgramIconColours, so the two must change together. Any other
    // character counts as sea, 0.
    return pixel == 'S' ? 1 : pixel == 'G' ? 2 : pixel == 'W' ? 3 : 0;
}

// Blue, green, red, 0.
constexpr uint8_t kProgramIconColours[] = {0xA0, 0x50, 0x20, 0, 0x70, 0xD0, 0xE8, 0,
                                           0x30, 0x90, 0x30, 0, 0xFF, 0xFF, 0xFF, 0};

// Each string is a row, hence y before x; MakeIndexedDib does the turning to bottom up. The 40
// header bytes, 4 x 4 colour bytes and 32 x 32 pixels make 1,080 bytes.
constexpr auto kProgramIcon = MakeIndexedDib<kIconSide, kIconSide, 4>(
    kProgramIconColours, [](size_t x, size_t y) { return ColourIndex(kProgramIconPicture[y][x]); });

struct Entry {
    const char *name;
    BitmapResource icon;
};

constexpr Entry kIcons[] = {
    {"#1000", {kProgramIcon.data(), kProgramIcon.size()}},
};

} // namespace

BitmapResource FindIcon(const char *name) {
    // std::strcmp must not be given null.
    if (name == nullptr) {
        return {};
    }
    for (const Entry &entry : kIcons) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.icon;
        }
    }
    // Names outside kIcons, such as "#1097", are left to this second table, whose empty resource
    // is then the answer for unknown names.
    return FindGrowSlideIcon(name);
}

} // namespace resources
