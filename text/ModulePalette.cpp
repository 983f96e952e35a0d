#include "text/ModulePalette.h"

#include "framework/core/XApplication.h"
#include "framework/core/XModule.h"
#include "framework/media/XColorTable.h"

#include <algorithm>
#include <array>

namespace {

struct PaletteCopy {
    std::array<XRGBColor, 256> colors{};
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
        copy.colors[static_cast<size_t>(i)] = GetModulePaletteColor(i);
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
    if (!copy.ready) {
        return 0;
    }
    const int32_t begin = std::clamp(first, 0, 256);
    const int32_t end = std::clamp(first + std::max(count, 0), begin, 256);
    int32_t best = 0;
    int32_t least = 268435455;
    for (int32_t i = begin; i < end; ++i) {
        const XRGBColor &entry = copy.colors[static_cast<size_t>(i)];
        const int32_t db = int32_t{blue} - entry.GetBlue();
        const int32_t dr = int32_t{red} - entry.GetRed();
        const int32_t dg = int32_t{green} - entry.GetGreen();
        const int32_t distance = db * db + dr * dr + dg * dg;
        if (distance == 0) {
            return static_cast<uint8_t>(i);
        }
        if (distance < least) {
            least = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t FindNearestPaletteIndex(const XRGBColor &color, int32_t first, int32_t count) {
    return FindNearestPaletteIndex(color.GetRed(), color.GetGreen(), color.GetBlue(), first, count);
}
