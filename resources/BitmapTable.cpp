#include "resources/BitmapTable.h"

#include <cstring>

namespace resources {

namespace {

struct Entry {
    const char *name;
    BitmapResource bitmap;
};

// No bitmap has arrived yet; an empty table still needs one row.
constexpr Entry kBitmaps[] = {
    {"", {}},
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
