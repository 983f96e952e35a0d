/*
 * Gathers the numbers that place, draw and voice the island hub, so that the scene's code can pick
 * them by facing instead of branching. The per-location tables share one index, the facing, and
 * must be reordered together. The map's table adds the button as a first index, while the boat's
 * stages keep an order of their own.
 */
#pragma once
// The island hub's resource ids, preference keys and the module numbers it reads, named once.
// The pane's own commands are NavPane's constants.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>

namespace nav {

// Sizes the per-location tables and is the modulus for turning, so a facing runs from 0 to 3.
inline constexpr int32_t kFacingCount = 4;

// ---- Pictures and sprites ----
inline constexpr int32_t kTitlePicture = 200105;  // the background while the intro is pending
inline constexpr int32_t kIslandPicture = 200040; // the island's background
inline constexpr int32_t kIslandFrames = 200000;  // the 'IMG#' set preloaded while building
inline constexpr int32_t kExitImage = 200029;
inline constexpr int32_t kExitPressedImage = 200028;
// This pair replaces the usual exit images when the kid tracker reports nest pad use; the same
// flag selects the goodbye animation.
inline constexpr int32_t kNestPadExitImage = 200106;
inline constexpr int32_t kNestPadExitPressedImage = 200107;
inline constexpr int32_t kStickSprite = 200044;
inline constexpr int32_t kStickDownSprite = 200043;
inline constexpr int32_t kStickUpSprite = 200045;
inline constexpr int32_t kSignInImage = 200042;
inline constexpr int32_t kSignInPressedImage = 200027;
inline constexpr int32_t kFrameOverlaySprite = 200016;
inline constexpr int32_t kPanoramaSprite = 200041;
inline constexpr int32_t kNameFont = 200101;

// ---- Places ----
inline constexpr XPoint kExitAt{8, 389};
inline constexpr XPoint kSignAt{569, 382};
inline constexpr XPoint kStickAt{87, 307};
inline constexpr XPoint kSignInAt{119, 0};
inline constexpr XPoint kPanoramaAt{0, 51};
inline constexpr XRect kNameBoxBounds{171, 6, 471, 24};
inline constexpr uint8_t kNameAlignment = 20; // centred, top

// ---- Tips (text ids) ----
inline constexpr int32_t kExitTip = 291000;
inline constexpr int32_t kTurnDownTip = 291001;
inline constexpr int32_t kTurnUpTip = 291002;
inline constexpr int32_t kSignInTip = 291003;

// ---- Sounds ----
inline constexpr int32_t kStickDownSound = 230000;
inline constexpr int32_t kStickUpSound = 230001;
inline constexpr int32_t kMapSound = 230002;
inline constexpr int32_t kMapPressedSound = 230003;
inline constexpr int32_t kSignInSound = 230004;
inline constexpr int32_t kSignInPressedSound = 230005;
inline constexpr int32_t kSlideSound = 230008;
inline constexpr int32_t kChooseNameSound = 820043; // before the sign-in dialog
inline constexpr int32_t kSignedInSound = 820044;
inline constexpr int32_t kGreetingSound = 820045;
// Also played by the greeting when the mystery log is closed, whatever the clues say.
inline constexpr int32_t kNoOpenClueSound = 720116;
inline constexpr int32_t kOpenClueSound = 720094;

// ---- Animations and media sequences ----
inline constexpr int32_t kIntroAnim = 210050;
inline constexpr int32_t kGoodbyeAnim = 210030;
inline constexpr int32_t kNestPadGoodbyeAnim = 210060;
inline constexpr int32_t kTitleSequence = 200001;
inline constexpr int32_t kFullIntroSequence = 720021;
inline constexpr int32_t kIdleTracks = 25;
inline constexpr uint32_t kIntroTag = 0x496E7472;   // 'Intr'
inline constexpr uint32_t kGoodbyeTag = 0x53746F70; // 'Stop'

// ---- Per location (index: the facing; 0 Clue Central, 1 Air Show, 2 Stadium, 3 Rebus) ----
inline constexpr int32_t kLocationTip[kFacingCount] = {291004, 291007, 291006, 291005};
// One picture serves as both the normal and the pressed look of the location button.
inline constexpr int32_t kLocationImage[kFacingCount] = {200005, 200001, 200013, 200009};
// The place at rest; the button for the next facing starts 640 to the left or right of it and
// slides in.
inline constexpr XPoint kLocationAt[kFacingCount] = {{154, 26}, {120, 37}, {174, 34}, {112, 57}};
inline constexpr int32_t kSignSprite[kFacingCount] = {200019, 200020, 200021, 200022};
// Loops on its own while the mystery log is open. With a closed log the lead-in plays once and the
// loop after it follows.
inline constexpr int32_t kIdleAnim[kFacingCount] = {210044, 210035, 210041, 210038};
inline constexpr int32_t kIdleLeadIn[kFacingCount] = {210045, 210036, 210042, 210039};
inline constexpr int32_t kIdleLoop[kFacingCount] = {210046, 210037, 210043, 210040};

// The small map's buttons: [button][facing].
struct MapButtonRow {
    // Reaches NavPane's command handler unchanged, so it must equal one of the pane's travel
    // commands.
    int32_t command;
    XPoint at;
    int32_t normal;
    int32_t pressed;
    int32_t hot;
    int32_t tip;
};
// The first row leads to the place faced, the next three to the places one, two and three turns
// up. At facing 1 the commands read 20060, 20040, 20030, 20050.
inline constexpr MapButtonRow kMapButtons[4][kFacingCount] = {
    {{20050, {307, 317}, 200051, 200055, 200059, 291004},
     {20060, {311, 316}, 200063, 200067, 200071, 291007},
     {20040, {303, 316}, 200087, 200091, 200095, 291006},
     {20030, {303, 318}, 200075, 200079, 200083, 291005}},
    {{20060, {412, 367}, 200065, 200069, 200073, 291007},
     {20040, {412, 361}, 200089, 200097, 200093, 291006},
     {20030, {410, 364}, 200077, 200085, 200081, 291005},
     {20050, {412, 365}, 200053, 200057, 200061, 291004}},
    {{20040, {308, 449}, 200088, 200096, 200092, 291006},
     {20030, {309, 449}, 200076, 200080, 200084, 291005},
     {20050, {298, 449}, 200052, 200056, 200060, 291004},
     {20060, {302, 450}, 200064, 200072, 200068, 291007}},
    {{20030, {239, 365}, 200082, 200078, 200086, 291005},
     {20050, {238, 360}, 200054, 200058, 200062, 291004},
     {20060, {237, 360}, 200066, 200070, 200074, 291007},
     {20040, {238, 369}, 200090, 200098, 200094, 291006}},
};

// The boat's stages: {key, forward sequence, backward sequence}, one per facing.
struct BoatStage {
    int32_t key;
    int32_t forward;
    int32_t backward;
};
// Runs against the facings: facing f belongs to stage (4 - f) % 4, so Air Show, facing 1, is the
// last stage, 3.
inline constexpr BoatStage kBoatStages[kFacingCount] = {
    {0x436C7565, 210004, 210003}, // 'Clue'
    {0x52656273, 210006, 210005}, // 'Rebs'
    {0x53746164, 210008, 210007}, // 'Stad'
    {0x41697273, 210002, 210001}, // 'Airs'
};

// ---- Preferences ----
inline constexpr uint32_t kPrefsSection = 3100;
// Read with a default of 1, so a child without the entry gets the full introduction; a completed
// sign-in writes 0.
inline constexpr uint32_t kNeedsFullIntroKey = 3112;
inline constexpr uint32_t kAppSection = 3000;
inline constexpr uint32_t kEnableTipsKey = 3109;
inline constexpr uint32_t kMysteryLogSection = 3300;
// The hub tests a single character of this string, the one at index 13, where 'C' means closed.
inline constexpr uint32_t kMysteryLogKey = 3301;

} // namespace nav
