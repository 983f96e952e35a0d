#pragma once
// The resource ids and values that the island and several activities share, each named once
// here. An id that only one screen uses stays with that screen.

#include "game/FWButton.h"

#include <cstdint>

namespace fw {

// ---- Fonts ----
inline constexpr int32_t kDefaultFont = 900012; // the panes' default font
inline constexpr int32_t kTipFont = 900009;     // the tool tips' font, also the schedule rows'

// ---- Tool tips ----
// The value every screen passes with a tip (CToolTipManager keeps it unused).
inline constexpr int32_t kTipDelay = 100;
// Tip colours are the nearest among the palette's entries 9 to 255.
inline constexpr int32_t kFirstTipColour = 9;
inline constexpr int32_t kTipColourCount = 247;
// The tips of the buttons every activity has.
inline constexpr int32_t kExitTip = 891001;
inline constexpr int32_t kGrowSlideTip = 891000;

// ---- Cursors ----
inline constexpr uint32_t kWaitCursor = 32514; // the hourglass

// ---- Ambient animations ----
// An ambient entry that is an 'ANIM' (0 is a sound), drawn above everything else.
inline constexpr int32_t kAmbientAnimKind = 1;
inline constexpr int32_t kAmbientOrder = 0x7FFFFFFF;

// ---- Button sounds (press, click) ----
inline constexpr FWButtonSounds kModeSounds{870000, 870001};
inline constexpr FWButtonSounds kExitSounds{870002, 870003};
inline constexpr FWButtonSounds kGrowSlideSounds{870004, 870005};

} // namespace fw
