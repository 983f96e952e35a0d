#pragma once
// The fixed layout and ids of the Air Show pane: where each scene control stands, its pictures,
// sounds and tip, the table of the scene's buttons in the order the scene makes them, and the
// ids of the pictures, files and texts the pane uses. Everything is in the pane's coordinates.

#include "activities/airshow/AirShowConstants.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XPoint.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"

#include <array>
#include <cstdint>

namespace airshowlayout {

inline constexpr uint32_t kCreator = MakeFourCharCode("FrWd");
inline constexpr uint32_t kShowFileType = MakeFourCharCode("AirF");
inline constexpr uint32_t kShowResourceType = MakeFourCharCode("ASS ");
// The save and open dialogs' base id.
inline constexpr int32_t kFileDialogBase = 604040;

// The period of the pane's timer, which says the queued sentences and steps the planes.
inline constexpr int32_t kStepMs = 50;
inline constexpr int32_t kBackground = 600000;
inline constexpr int32_t kScheduleBackground = 600125;
inline constexpr int32_t kButtonOrder = 5000;
inline constexpr int32_t kGaugeOrder = 5000;
inline constexpr int32_t kLighthouseOrder = 1172;
inline constexpr int32_t kExploreOrder = 3;
inline constexpr int32_t kFadeMs = 500;
inline constexpr int32_t kNextDelayMs = 1000;
inline constexpr int32_t kReplayEndDelayMs = 500;
inline constexpr int32_t kShowFolderText = 691237;
inline constexpr int32_t kShowExtensionText = 691238;
inline constexpr int32_t kFirstSample = 691000;
inline constexpr int32_t kLastSample = 691004;
inline constexpr int32_t kExploreLogRows = 15;
inline constexpr int32_t kThumbnailSize = 64;

inline constexpr XPoint kRefuelAt{318, 339};
inline constexpr XPoint kIndicatorAt{179, 442};
inline constexpr XPoint kLighthouseAt{141, 220};
inline constexpr XPoint kChallengeSignAt{3, 362};

inline constexpr int32_t kChallengeSign = 600009;
inline constexpr int32_t kLighthouseSprite = 600121;
inline constexpr int32_t kBeamBase = 600115;
inline constexpr int32_t kIndicatorNotArmed = 600335;
inline constexpr int32_t kIndicatorArmed = 600336;

// The buttons the planes are commanded with.
inline constexpr std::array<FWButtonImages, 4> kLevelImages{
    FWButtonImages{600007, 600008, 600007, 0, 0}, FWButtonImages{600001, 600002, 600001, 0, 0},
    FWButtonImages{600003, 600004, 600003, 0, 0}, FWButtonImages{600005, 600006, 600005, 0, 0}};
inline constexpr std::array<std::array<int32_t, 2>, 9> kTrickImages{{{600050, 600052},
                                                                     {600047, 600049},
                                                                     {600056, 600058},
                                                                     {600053, 600055},
                                                                     {600041, 600043},
                                                                     {600065, 600067},
                                                                     {600044, 600046},
                                                                     {600059, 600061},
                                                                     {600062, 600064}}};
inline constexpr std::array<int32_t, 9> kTrickX{377, 459, 540, 386, 467, 548, 395, 475, 556};
inline constexpr std::array<int32_t, 3> kTrickY{397, 425, 453};
inline constexpr std::array<XPoint, 6> kPlaneHomes{XPoint{400, 284}, XPoint{431, 274},
                                                   XPoint{456, 288}, XPoint{483, 274},
                                                   XPoint{512, 282}, XPoint{540, 274}};
inline constexpr std::array<int32_t, 6> kPlaneDepths{325, 326, 325, 326, 325, 326};
inline constexpr std::array<int32_t, 6> kPlaneHeadings{0, 10, 10, 10, 20, 20};

inline constexpr std::array<int32_t, 6> kAmbientAnims{830011, 830012, 830013,
                                                      830018, 830019, 830040};
inline constexpr int32_t kAmbientShortestMs = 45000;
inline constexpr int32_t kAmbientLongestMs = 60000;

// Tips.
inline constexpr int32_t kRefuelTip = 691513;
inline constexpr int32_t kPlaneTip = 691514;
inline constexpr int32_t kTrickTip = 691515;
inline constexpr int32_t kLevelTip = 691520; // + level

// Which radio group a scene button belongs to.
enum class Group : int32_t { kNone, kMode, kPlayback };

// One button of the scene: its command, place, pictures, sounds, drawing order (0 keeps the
// layer's own) and tip.
struct SceneButton {
    int32_t command;
    Group group;
    XPoint at;
    FWButtonImages images;
    const FWButtonSounds *sounds;
    int32_t order;
    int32_t tip;
};

// The command ids of the scene's buttons; the pane's commands carry the same numbers.
enum SceneCommand : int32_t {
    kExitCommand = 20000,
    kChallengeCommand = 20010,
    kExploreCommand = 20011,
    kNextCommand = 20540,
    kGrowSlideCommand = 20550,
    kHelpCommand = 20560,
    kFlightLogCommand = 20570,
    kNewShowCommand = 20590,
    kOpenShowCommand = 20591,
    kSaveShowCommand = 20592,
    kSampleShowCommand = 20593,
    kPlayCommand = 20594,
    kStopCommand = 20595,
    kHangarCommand = 20600,
    kPlaneCommand = 20100, // + plane
    kLevelCommand = 20200, // + level
    kTrickCommand = 20300, // + trick
    kRefuelCommand = 20400,
};

// What the scene says as a show ends or the schedule fills, and the done commands that follow.
enum FlightMedia : int32_t {
    kSolvedMedia = 690030,
    kFailedKind1Media = 690072,
    kFailedKind2Media = 690073,
    kScheduleFullMedia = 690079,
    kSolvedDoneCommand = 20515,
    kFailedDoneCommand = 20516,
};

// The buttons the scene makes as it is built, in that order: the corner's, then the playback
// pair, then the hangar (the lighthouse it stands on is made just before it).
inline constexpr std::array<SceneButton, 5> kCornerButtons{{
    {kExitCommand,
     Group::kNone,
     {1, 428},
     {600311, 600312, 0, 0, 0},
     &fw::kExitSounds,
     kButtonOrder,
     fw::kExitTip},
    {kChallengeCommand,
     Group::kMode,
     {4, 338},
     {600039, 600040, 0, 0, 0},
     &fw::kModeSounds,
     kButtonOrder,
     691504},
    {kExploreCommand,
     Group::kMode,
     {4, 314},
     {600012, 600013, 0, 0, 0},
     &fw::kModeSounds,
     kButtonOrder,
     691505},
    {kHelpCommand,
     Group::kNone,
     {4, 293},
     {600069, 600070, 0, 0, 0},
     &fw::kModeSounds,
     kButtonOrder,
     691519},
    {kGrowSlideCommand,
     Group::kNone,
     {3, 401},
     {600016, 600322, 690404, 0, 0},
     &fw::kGrowSlideSounds,
     kButtonOrder,
     fw::kGrowSlideTip},
}};
inline constexpr std::array<SceneButton, 2> kPlaybackButtons{{
    {kPlayCommand,
     Group::kPlayback,
     {214, 454},
     {600083, 600084, 0, 0, 0},
     &kAirShowButtonSounds,
     kExploreOrder,
     691512},
    {kStopCommand,
     Group::kPlayback,
     {182, 454},
     {600339, 600340, 0, 0, 0},
     &kAirShowButtonSounds,
     kExploreOrder,
     691525},
}};
inline constexpr SceneButton kHangarButton{
    kHangarCommand,        Group::kNone,     {247, 214}, {600363, 600341, 600341, 0, 0},
    &kAirShowButtonSounds, kLighthouseOrder, 691526};
// The challenge's next button.
inline constexpr SceneButton kNextButton{
    kNextCommand, Group::kNone, {250, 441}, {600337, 600338, 0, 0, 0}, &kAirShowButtonSounds, 0,
    691511};
// Explore's show buttons, made when explore begins.
inline constexpr std::array<SceneButton, 5> kExploreButtons{{
    {kNewShowCommand,
     Group::kNone,
     {79, 442},
     {600078, 600079, 0, 0, 0},
     &kAirShowButtonSounds,
     kExploreOrder,
     691502},
    {kOpenShowCommand,
     Group::kNone,
     {128, 461},
     {600080, 600081, 600325, 0, 0},
     &kAirShowButtonSounds,
     kExploreOrder,
     691507},
    {kSaveShowCommand,
     Group::kNone,
     {79, 461},
     {600085, 600086, 600326, 0, 0},
     &kAirShowButtonSounds,
     kExploreOrder,
     691506},
    {kSampleShowCommand,
     Group::kNone,
     {128, 442},
     {600076, 600077, 0, 0, 0},
     &kAirShowButtonSounds,
     kExploreOrder,
     691508},
    {kFlightLogCommand,
     Group::kNone,
     {250, 441},
     {600019, 600020, 0, 0, 0},
     &kAirShowButtonSounds,
     kExploreOrder,
     691509},
}};

} // namespace airshowlayout
