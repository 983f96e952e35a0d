#pragma once
// How well a small picture on a button stands out from the button's face, as the screen shows
// the colours: the game lifts palette entries 10-235 by the adult setting's default gamma.

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XLockable.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRGBColor.h"
#include "framework/core/XRect.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace testsupport {

// WCAG 2 contrast of two colours, 1 to 21.
inline double Contrast(const XRGBColor &a, const XRGBColor &b) {
    const auto luminance = [](const XRGBColor &c) {
        const auto channel = [](int32_t v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.GetRed()) + 0.7152 * channel(c.GetGreen()) +
               0.0722 * channel(c.GetBlue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Entry `index` of colour table `palette` as the screen shows it.
inline XRGBColor ShownColour(int32_t palette, int32_t index) {
    XInHandleStream in(kPaletteType, palette, 0, true);
    std::vector<uint8_t> table(18 + 768);
    in.Read(table.data(), static_cast<int32_t>(table.size()));
    const auto channel = [&](int32_t c) {
        const uint8_t stored = table[static_cast<size_t>(18 + 3 * index + c)];
        return index >= 10 && index <= 235 ? GammaCorrectChannel(stored, CAdultPrefs::kDefaultGamma)
                                           : stored;
    };
    return XRGBColor(channel(0), channel(1), channel(2));
}

// The lowest contrast between an icon's edge and the face round it: the icon is what lies in
// `box` of `picture` other than the face's colour (taken at `face`); its edge, the icon's pixels
// beside a face pixel. 21 when the box holds no icon.
inline double IconEdgeContrast(int32_t picture, int32_t palette, const XRect &box, XPoint face) {
    XPixelMap map(picture);
    XLocker lock(map);
    const auto at = [&](int32_t x, int32_t y) { return *map.GetPixelAddress(x, y); };
    const uint8_t faceIndex = at(face.x, face.y);
    const XRGBColor faceColour = ShownColour(palette, faceIndex);
    double lowest = 21.0;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        for (int32_t x = box.left; x < box.right; ++x) {
            if (at(x, y) == faceIndex) {
                continue;
            }
            const bool edge = (x > 0 && at(x - 1, y) == faceIndex) ||
                              (x + 1 < map.GetWidth() && at(x + 1, y) == faceIndex) ||
                              (y > 0 && at(x, y - 1) == faceIndex) ||
                              (y + 1 < map.GetHeight() && at(x, y + 1) == faceIndex);
            if (edge) {
                lowest = std::min(lowest, Contrast(ShownColour(palette, at(x, y)), faceColour));
            }
        }
    }
    return lowest;
}

} // namespace testsupport
