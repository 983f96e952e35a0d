#pragma once
// RebusPaneLayout: the fixed layout of the Rebus pane: the commands of its buttons, the buttons'
// pictures, sounds, places, tips and the modes and options they stand in, the mode buttons, the
// bottom row, the mode sign, the help pictures, the picture sets preloaded per screen, the grow
// slide and the texts that name the reserve file and the board folder. Everything is in the pane's
// coordinates.

#include "activities/services/slides/GrossSlide.h"
#include "activities/services/slides/GrossSlideLayout.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XPoint.h"
#include "game/FWButton.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct RebusPaneLayout {
    enum Command : int32_t {
        kLeave = 500270,
        kCheck = 500312,
        kHint = 500315,
        kGrowSlide = 500198,
        kHelp = 500183,
        kPrint = 500186,
        kNew = 500195,
        kSample = 500208,
        kSave = 500189,
        kOpen = 500192,
        kEasel = 500211,
        kWordList = 500113,
        kAnswer = 500167,
        kEditMode = 500177,
        kPlayMode = 500180,
        kChallengeMode = 500174,
        kGrowSlideOk = kGrowSlideChanged,
        kGrowSlideCancel = kGrowSlideUnchanged,
        kWordListOk = 232323,
        kWordListCancel = 232324,
    };

    static constexpr int32_t kIdleMs = 10000;
    static constexpr XPoint kBottomRowAt{254, 441};
    static constexpr int32_t kBottomRowStep = 70;
    static constexpr int32_t kEditSign = 500138;
    static constexpr int32_t kOtherSign = 500137;
    static constexpr XPoint kEditSignAt{0, 0};
    static constexpr XPoint kOtherSignAt{0, 155};
    static constexpr int32_t kSignOrder = -2147483647;
    static constexpr int32_t kReserveNameText = 580009;
    static constexpr int32_t kRebusFolderText = 580010;
    static constexpr int32_t kBoardExtensionText = 580014;
    // The creator and type of a board file.
    static constexpr uint32_t kBoardCreator = MakeFourCharCode("FrWd");
    static constexpr uint32_t kBoardFileType = MakeFourCharCode("RebF");
    static constexpr int64_t kReserveLength = 1091952;
    static constexpr int32_t kNoBoardsText = 580111;
    static constexpr int32_t kNoReserveText = 580105;
    static constexpr int32_t kBackground = 500000;
    static constexpr int32_t kEditHelpPicture = 500356;
    static constexpr int32_t kPlayHelpPicture = 500355;
    static constexpr int32_t kHelpOrder = 9999;
    static constexpr int32_t kFadeMs = 250;
    // Its topic rows start 4 pixels higher than the other slides' and hold one more row in the
    // first column.
    static constexpr GrossSlideLayout kGrowSlideLayout{.dialogId = 500271,
                                                       .barSprite = 500346,
                                                       .barPosition = {242, 147},
                                                       .topicListImage = 500349,
                                                       .topicHighlightImage = 500348,
                                                       .topicsTop = 7,
                                                       .firstColumnRows = 11,
                                                       .titleStrip = 500347};
    static constexpr std::array<int32_t, 5> kAmbientAnims{830009, 830014, 830015, 830017, 830042};

    // The buttons the pane may stand: the left column, then the bottom row from kPrintSlot.
    enum Slot : size_t {
        kLeaveSlot,
        kCheckSlot,
        kHintSlot,
        kGrowSlideSlot,
        kHelpSlot,
        kEaselSlot,
        kWordListSlot,
        kAnswerSlot,
        kPrintSlot,
        kNewSlot,
        kSampleSlot,
        kSaveSlot,
        kOpenSlot,
        kSlotCount
    };

    // What a mode asks of a button.
    enum Presence : uint32_t {
        kInEdit = 1,
        kInPlay = 2,
        kInChallenge = 4,
        kNeedsPrinting = 8,
        kNeedsSaving = 16,
        kNeedsGrowSlides = 32,
        kAmericanOnly = 64,
    };
    struct ButtonLook {
        int32_t command;
        FWButtonImages images;
        const FWButtonSounds *sounds;
        XPoint at; // unused for the bottom row
        int32_t tip;
        uint32_t presence;
    };
    static const ButtonLook &LookOf(size_t slot);

    // The mode buttons: edit, play, challenge.
    struct ModeButtonLook {
        int32_t command;
        FWButtonImages images;
        XPoint at;
        int32_t tip;
    };
    static constexpr std::array<ModeButtonLook, 3> kModeButtons{{
        {kEditMode, {500177, 500176, 500175, 0, 500176}, {85, 402}, 591001},
        {kPlayMode, {500180, 500179, 500178, 0, 500179}, {85, 450}, 591003},
        {kChallengeMode, {500174, 500173, 500172, 0, 500173}, {85, 426}, 591002},
    }};

    // Image sets preloaded per screen ('IMG#'); 0 ends a screen's list.
    static constexpr std::array<std::array<int32_t, 4>, 8> kImageSets{{
        {586007, 586003, 586011, 0},
        {586007, 586002, 586010, 0},
        {586007, 586004, 586010, 586011},
        {586005, 0, 0, 0},
        {586008, 0, 0, 0},
        {586006, 0, 0, 0},
        {586000, 0, 0, 0},
        {586001, 0, 0, 0},
    }};
};
