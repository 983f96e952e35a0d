#pragma once
// The program's raw data resources (RCDATA), found by name: "CREDITS", the text the about box
// rolls. A resource is its bytes and their count; a text among them ends with a zero byte.

#include <cstddef>
#include <cstdint>

namespace resources {

struct RawDataResource {
    const uint8_t *data = nullptr;
    size_t size = 0;
};

// The resource named `name`; an empty resource (null data) when there is none.
RawDataResource FindRawData(const char *name);

} // namespace resources
