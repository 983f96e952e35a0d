#include "resources/StringTable.h"

#include <algorithm>
#include <iterator>

namespace resources {

namespace {

struct Entry {
    uint32_t id;
    const char* text;
};

// Keep sorted by id.
constexpr Entry kStrings[] = {
    {0, ""},
};

} // namespace

const char* FindString(uint32_t id) {
    const auto* it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                      [](const Entry& e, uint32_t key) { return e.id < key; });
    if (it == std::end(kStrings) || it->id != id || id == 0) {
        return nullptr;
    }
    return it->text;
}

} // namespace resources
