#pragma once
// A grey ramp (entry i holds i/3 in each channel before the identity palette reserves its ends)
// made the display palette and realised in a screen context, for tests that draw onto the
// screen and read back indices.

#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "platform/DeviceContext.h"

#include <cstdint>
#include <vector>

namespace testsupport {

inline void InstallGreyDisplay(CPalId &palette, platform::DeviceContext &dc) {
    std::vector<uint8_t> rgb(768);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = static_cast<uint8_t>(i / 3);
    }
    palette.SetRGBColors(rgb.data());
    SetDisplayPalette(&palette);
    dc.SelectPalette(palette.GetHandle(), false);
    dc.RealizePalette();
}

} // namespace testsupport
