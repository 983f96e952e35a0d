#pragma once
// The fixed layout of Clue Central's pane: its four buttons (where they stand, their pictures,
// sounds and tips), the backgrounds of the stages, the sprite sets it keeps loaded, the tour's
// picture and the ambient animations. Everything is in the pane's coordinates.

#include "activities/cluecentral/CluePaneIds.h"
#include "framework/core/XPoint.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"

#include <cstdint>

namespace cluelayout {

inline constexpr int32_t kClueSpriteSet = 700000;
inline constexpr int32_t kMoreClueSpriteSet = 705000;
inline constexpr int32_t kSequenceTracks = 10;
inline constexpr int32_t kTourPictureSprite = 700103;
inline constexpr int32_t kTourPictureOrder = 5000;
inline constexpr int32_t kFadeMs = 250;
inline constexpr int32_t kAmbientAnims[] = {830063, 830062, 830069, 830041};
// By stage: the opening picture, clues only, with the picker, with the results.
inline constexpr int32_t kStageBackgrounds[] = {700000, 700098, 700099, 700100};

struct ButtonLayout {
    int32_t command;
    XPoint position;
    FWButtonImages images;
    FWButtonSounds sounds;
    int32_t tip;
};

inline const ButtonLayout kExitLayout{CluePaneIds::kExit,
                                      XPoint(1, 422),
                                      {700038, 700021, 700037, 0, 0},
                                      fw::kExitSounds,
                                      fw::kExitTip};
inline const ButtonLayout kReviewLayout{
    CluePaneIds::kReview, XPoint(8, 250), {700024, 700025, 0, 0, 0}, {730006, 730007}, 740010};
inline const ButtonLayout kGrowSlideLayout{CluePaneIds::kGrowSlide,
                                           XPoint(2, 399),
                                           {700019, 700039, 0, 0, 0},
                                           fw::kGrowSlideSounds,
                                           740011};
inline const ButtonLayout kTourLayout{
    CluePaneIds::kTour, XPoint(2, 349), {700058, 700059, 0, 0, 0}, fw::kModeSounds, 740001};

} // namespace cluelayout
