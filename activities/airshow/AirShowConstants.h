#pragma once
// The constants every Air Show source shares: the scene's clips, the plane buttons' pictures and
// sounds, the dialogs' media, the colours and the planes' sprite and sound numbering. Defined
// here once so that the pane, the planes and the dialogs never drift apart.

#include "framework/core/XRGBColor.h"
#include "framework/core/XRect.h"
#include "game/FWButton.h"

#include <array>
#include <cstdint>

inline constexpr int32_t kAirShowPlaneCount = 6;

// A plane draws only above the ground line; while it dives below the horizon, only above that.
inline constexpr XRect kAirShowSceneRect{0, 0, 640, 328};
inline constexpr XRect kAirShowDiveRect{0, 0, 640, 302};

// The pane's plane buttons (and the hangar's), plane 0-5.
constexpr FWButtonImages AirShowPlaneButtonImages(int32_t plane) {
    return FWButtonImages{600021 + 3 * plane, 600023 + 3 * plane, 0, 0, 600022 + 3 * plane};
}
inline constexpr FWButtonSounds kAirShowButtonSounds{600010, 600011};

// The four sounds of an Air Show dialog: open, close, pick-up, drop.
struct AMediaIds {
    int32_t open = 0;
    int32_t close = 0;
    int32_t pickUp = 0;
    int32_t drop = 0;
};
inline constexpr AMediaIds kAirShowMediaIds{600014, 600015, 600176, 600177};

inline constexpr XRGBColor kAirShowRed{255, 0, 0};
inline constexpr XRGBColor kAirShowOrange{255, 128, 0};
inline constexpr XRGBColor kAirShowYellow{255, 255, 0};
inline constexpr XRGBColor kAirShowGreen{0, 255, 0};
inline constexpr XRGBColor kAirShowBlue{0, 0, 255};
inline constexpr XRGBColor kAirShowPurple{128, 0, 255};
inline constexpr XRGBColor kAirShowGrey{127, 127, 127};
inline constexpr XRGBColor kAirShowBlack{0, 0, 0};

// The first sprite of each plane; its image banks follow in blocks of a thousand.
inline constexpr std::array<int32_t, kAirShowPlaneCount> kPlaneSpriteBase{640000, 610000, 620000,
                                                                          650000, 630000, 660000};
// The hangar's turning frames sit 9000 above each plane's sprites.
inline constexpr int32_t kHangarSpriteOffset = 9000;

// A plane's own sounds are numbered from its base.
constexpr int32_t PlaneSoundBase(int32_t plane) {
    return 600059 + 16 * plane;
}

// Where a plane enters an air level: far right, at the level's height, far away.
inline constexpr int32_t kLevelEntryX = 700;
inline constexpr int32_t kLevelEntryDepth = 480;
// Screen height by level (the ground has none: index 0 is unused).
inline constexpr std::array<int32_t, 4> kLevelHeight{0, 125, 75, 25};
