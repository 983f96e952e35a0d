#pragma once
// The program's icons, found by name: "#1000" for icon 1000. Each is stored as a bitmap
// resource is (BitmapTable.h): a BMP file's body without its file header.

#include "resources/BitmapTable.h"

namespace resources {

// The icon named `name`; an empty resource (null data) when there is none.
BitmapResource FindIcon(const char *name);

} // namespace resources
