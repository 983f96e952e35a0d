#pragma once
// The program's own bitmap resources (splash picture, scroll-bar pieces, ...), found by name:
// "#1021" for the bitmap with id 1021. Each is the body of a BMP file without its 14-byte file
// header: a BITMAPINFOHEADER, the colour table and the pixel rows. Modules add their rows to
// the table in BitmapTable.cpp as they arrive.

#include <cstddef>
#include <cstdint>

namespace resources {

struct BitmapResource {
    const uint8_t *data = nullptr;
    size_t size = 0;
};

// The bitmap named `name`; an empty resource (null data) when there is none.
BitmapResource FindBitmap(const char *name);

} // namespace resources
