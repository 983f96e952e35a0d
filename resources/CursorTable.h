#pragma once
// The program's own cursors, by id: 1132 a hand pointing right, 1133 a hand pointing left,
// 1134 a gripping hand (the steering stick) and 1135 the pointing hand over a location. Each is
// 32 x 32 with a hot spot; a pixel is transparent, black or white, as a two-colour cursor is.

#include <cstdint>
#include <vector>

namespace resources {

struct CursorImage {
    enum Pixel : uint8_t { kClear = 0, kBlack = 1, kWhite = 2 };

    int32_t width = 0;
    int32_t height = 0;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<uint8_t> pixels; // rows from the top, one Pixel each

    bool IsEmpty() const { return pixels.empty(); }
};

// The cursor `id`; an empty image when the program has none of that id.
CursorImage FindCursor(uint32_t id);
// The ids of every cursor of the table, in order.
std::vector<uint32_t> CursorIds();

} // namespace resources
