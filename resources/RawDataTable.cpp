#include "resources/RawDataTable.h"

#include <cstring>

namespace resources {

namespace {

// Plain lines, one line feed apart; empty lines space the sections. No line is wider than the
// about box's credits window.
constexpr char kCredits[] = "Brainwick Harrowmere Mysteries\n"
                            "\n"
                            "for Linux\n"
                            "\n"
                            "\n"
                            "Programming\n"
                            "\n"
                            "The Harrowmere team\n"
                            "\n"
                            "\n"
                            "Pictures, sounds and texts\n"
                            "of the sample island\n"
                            "\n"
                            "The Harrowmere team\n"
                            "\n"
                            "\n"
                            "Built with\n"
                            "\n"
                            "Qt, SDL, FFmpeg,\n"
                            "FreeType and fontconfig\n"
                            "\n"
                            "\n"
                            "Thank you for playing!\n";

struct Entry {
    const char *name;
    RawDataResource data;
};

// Each resource keeps its text's zero byte.
const Entry kRawData[] = {
    {"CREDITS", {reinterpret_cast<const uint8_t *>(kCredits), sizeof kCredits}},
};

} // namespace

RawDataResource FindRawData(const char *name) {
    if (name == nullptr) {
        return {};
    }
    for (const Entry &entry : kRawData) {
        if (std::strcmp(entry.name, name) == 0) {
            return entry.data;
        }
    }
    return {};
}

} // namespace resources
