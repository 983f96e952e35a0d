#include "resources/StringTable.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace resources {

namespace {

struct Entry {
    uint32_t id;
    const char *text;
};

// Keep sorted by id.
constexpr Entry kStrings[] = {
    // The framework's own texts.
    {30002, "General"},
    {30010, "UserInfo"},
    {30011, "Name"},
    {30012, "TOVNKID.INI"},
    {30013, "Special"},
    {30014, "Nest Pad"},
    {30015, "General"},
    {30016, "Current User"},
    {30017, "Guest"},
    {30018, "Can Add Users"},
    {30019, "XScreenPrinter Banding Steps"},
    {30021, "Adult enabled add users"},
    {30022, "Sound Idle Interval"},
    {30024, "A file path is too long to be handled by the system.  Aborting..."},
    {30040, "NestPad Folder"},
};

static_assert(
    [] {
        for (std::size_t i = 1; i < std::size(kStrings); ++i) {
            if (kStrings[i - 1].id >= kStrings[i].id) {
                return false;
            }
        }
        return true;
    }(),
    "the string table must stay sorted by id, each id once");

} // namespace

const char *FindString(uint32_t id) {
    const auto *it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                      [](const Entry &e, uint32_t key) { return e.id < key; });
    if (it == std::end(kStrings) || it->id != id) {
        return nullptr;
    }
    return it->text;
}

} // namespace resources
