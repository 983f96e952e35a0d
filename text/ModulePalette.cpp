/*
 * Keeps one process-wide snapshot of the current module's 256 colours and searches it for near
 * matches. FillPaletteCopy reads the live colour table through GetModulePaletteColor, while
 * FindNearestPaletteIndex looks at the snapshot alone. A change to the live table therefore stays
 * unseen until the next fill.
 */
#include "text/ModulePalette.h"

#include "framework/core/XApplication.h"
#include "framework/core/XModule.h"
#include "framework/media/XColorTable.h"
#include "platform/Palette.h"

#include <algorithm>
#include <array>

namespace {

struct PaletteCopy {
    std::array<platform::PaletteEntry, 256> entries{};
    bool ready = false;
};

PaletteCopy &Copy() {
    static PaletteCopy copy;
    return copy;
}

const XColorTable *CurrentModuleColors() {
    XModule *module = XApplication::GetCurrentModule();
    return module != nullptr ? module->GetColorTable() : nullptr;
}

} // namespace

void FillPaletteCopy() {
    PaletteCopy &copy = Copy();
    copy.ready = true;
    for (int32_t i = 0; i < 256; ++i) {
        const XRGBColor color = GetModulePaletteColor(i);
        copy.entries[static_cast<size_t>(i)] =
            platform::PaletteEntry{color.GetRed(), color.GetGreen(), color.GetBlue(), 0};
    }
}

void ClearPaletteCopy() {
    Copy() = PaletteCopy{};
}

XRGBColor GetModulePaletteColor(int32_t index) {
    const XColorTable *table = CurrentModuleColors();
    if (table == nullptr || index < 0 || index > 255) {
        return XRGBColor(0, 0, 0);
    }
    return table->GetEntry(index);
}

uint8_t FindNearestPaletteIndex(uint8_t red, uint8_t green, uint8_t blue, int32_t first,
                                int32_t count) {
    const PaletteCopy &copy = Copy();
    const int32_t begin = std::clamp(first, 0, 256);
    // The end is worked out from the uncut first, so a range that starts below 0 loses its front:
    // first -10 with count 20 searches entries 0 to 9.
    const int32_t end = std::clamp(first + std::max(count, 0), begin, 256);
    if (!copy.ready || begin == end) {
        return 0;
    }
    // NearestEntry counts from the pointer it is given, so begin is added back to make an index
    // into the whole palette.
    return static_cast<uint8_t>(begin + platform::NearestEntry(copy.entries.data() + begin,
                                                               static_cast<uint32_t>(end - begin),
                                                               red, green, blue));
}

uint8_t FindNearestPaletteIndex(const XRGBColor &color, int32_t first, int32_t count) {
    return FindNearestPaletteIndex(color.GetRed(), color.GetGreen(), color.GetBlue(), first, count);
}
