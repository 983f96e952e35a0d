/*
 * Draws the hand cursors from character art each time one is asked for. FromArt turns the text
 * rows into a 32 x 32 image, and TurnRight and Mirror derive the sideways hands from the upright
 * one, moving the hot spot along with the pixels. FindCursor chooses the chain of steps for an id
 * and hands back a fresh image that shares no state with earlier ones.
 */
#include "resources/CursorTable.h"

#include <cstring>

namespace resources {

namespace {

// Width and height must stay equal: TurnRight swaps rows and columns within a buffer of the same
// shape.
constexpr int32_t kSide = 32;

// '#' black outline, 'o' white fill, anything else clear. Rows shorter than 32 are clear to
// the right; missing rows are clear.
// A hand with the index finger up: the location cursor, and the right and left hands turned
// from it.
const char *const kPointingUp[] = {
    "      ##",           "     #oo#",         "     #oo#",          "     #oo#",
    "     #oo#",          "     #oo###",       "     #oo#oo###",     "     #oo#oo#oo##",
    "  ## #oo#oo#oo#o#",  " #oo##oooooooo#o#", " #ooo#ooooooooooo#", "  #oo#ooooooooooo#",
    "   #ooooooooooooo#", "   #oooooooooooo#", "    #ooooooooooo#",  "     #oooooooooo#",
    "     #ooooooooo#",   "      #oooooooo#",  "      #oooooooo#",   "      ##########",
};
// The left of the two outline pixels at the fingertip, in the top row.
constexpr int32_t kPointingUpHotX = 6;
constexpr int32_t kPointingUpHotY = 0;

// A closed fist seen from above, gripping.
const char *const kGrip[] = {
    "",
    "",
    "",
    "",
    "",
    "        ## ## ##",
    "       #oo#oo#oo##",
    "      ##oo#oo#oo#o#",
    "     #o#oo#oo#oo#o#",
    "     #oooooooooooo#",
    "     #ooooooooooooo#",
    "      #oooooooooooo#",
    "      #ooooooooooo#",
    "       #oooooooooo#",
    "        #oooooooo#",
    "        #oooooooo#",
    "        ##########",
};
// Inside the fist: row 10 runs from column 5 to column 19, and 12 is its middle.
constexpr int32_t kGripHotX = 12;
constexpr int32_t kGripHotY = 10;

template <size_t N> CursorImage FromArt(const char *const (&rows)[N], int32_t hotX, int32_t hotY) {
    // Starting all clear is what lets short or missing art rows go unpadded.
    CursorImage image{
        kSide, kSide, hotX, hotY,
        std::vector<uint8_t>(static_cast<size_t>(kSide * kSide), CursorImage::kClear)};
    for (size_t y = 0; y < N && y < static_cast<size_t>(kSide); ++y) {
        const size_t length = std::strlen(rows[y]);
        for (size_t x = 0; x < length && x < static_cast<size_t>(kSide); ++x) {
            uint8_t pixel = CursorImage::kClear;
            if (rows[y][x] == '#') {
                pixel = CursorImage::kBlack;
            } else if (rows[y][x] == 'o') {
                pixel = CursorImage::kWhite;
            }
            image.pixels[y * kSide + x] = pixel;
        }
    }
    return image;
}

// Turned a quarter clockwise: the finger that pointed up points right.
CursorImage TurnRight(const CursorImage &up) {
    CursorImage out = up;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            // Column y of the source, read from the bottom up, becomes row y. The fingertip at (6,
            // 0) lands at (31, 6).
            out.pixels[static_cast<size_t>(y * kSide + x)] =
                up.pixels[static_cast<size_t>((kSide - 1 - x) * kSide + y)];
        }
    }
    out.hotX = kSide - 1 - up.hotY;
    out.hotY = up.hotX;
    return out;
}

CursorImage Mirror(const CursorImage &in) {
    CursorImage out = in;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            out.pixels[static_cast<size_t>(y * kSide + x)] =
                in.pixels[static_cast<size_t>(y * kSide + kSide - 1 - x)];
        }
    }
    // Only x flips, so the right hand's hot spot (31, 6) becomes (0, 6) for the left hand.
    out.hotX = kSide - 1 - in.hotX;
    return out;
}

} // namespace

CursorImage FindCursor(uint32_t id) {
    switch (id) {
    case 1132:
        return TurnRight(FromArt(kPointingUp, kPointingUpHotX, kPointingUpHotY));
    case 1133:
        return Mirror(TurnRight(FromArt(kPointingUp, kPointingUpHotX, kPointingUpHotY)));
    case 1134:
        return FromArt(kGrip, kGripHotX, kGripHotY);
    case 1135:
        return FromArt(kPointingUp, kPointingUpHotX, kPointingUpHotY);
    default:
        return {};
    }
}

// Listed by hand, so an id added to FindCursor's switch must be added here too.
std::vector<uint32_t> CursorIds() {
    return {1132, 1133, 1134, 1135};
}

} // namespace resources
