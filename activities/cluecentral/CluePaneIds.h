#pragma once
// CluePaneIds: the ids of Clue Central's pane: the commands its buttons send, the done commands
// that chain its media sequences, and the sequences it plays. The pane's children name them
// here, so none of them needs the pane itself; the pane takes them in as its own names.

#include "activities/services/slides/GrossSlide.h"
#include "framework/core/FourCharCode.h"

#include <cstdint>

struct CluePaneIds {
    // Commands and done commands.
    static constexpr int32_t kExit = 20000;
    static constexpr int32_t kReview = MakeFourCharCode("RvwC");
    static constexpr int32_t kGrowSlide = MakeFourCharCode("GrwS");
    static constexpr int32_t kTour = MakeFourCharCode("tour");
    static constexpr int32_t kGrowSlideCancel = kGrowSlideUnchanged;
    static constexpr int32_t kGrowSlideOk = kGrowSlideChanged;
    static constexpr int32_t kFoundClue = MakeFourCharCode("CCfd");
    static constexpr int32_t kOpeningDone = MakeFourCharCode("CMOM");
    static constexpr int32_t kWelcomeDone = MakeFourCharCode("Cvlc");
    static constexpr int32_t kBackDone = MakeFourCharCode("Cebc");
    static constexpr int32_t kStartIdle = MakeFourCharCode("CCti");
    static constexpr int32_t kNoClueIntroDone = MakeFourCharCode("CCmn");
    static constexpr int32_t kIntroDone = MakeFourCharCode("CCms");
    static constexpr int32_t kLongIntroDone = MakeFourCharCode("CLBI");
    static constexpr int32_t kAwardedDone = MakeFourCharCode("CJLB");
    static constexpr int32_t kPickerArrives = MakeFourCharCode("CAMC");
    static constexpr int32_t kResultsArrive = MakeFourCharCode("SRAC");
    static constexpr int32_t kCorrectAnswer = MakeFourCharCode("CCqc");
    static constexpr int32_t kEndingDone = MakeFourCharCode("CCmf");
    static constexpr int32_t kFinaleDone = MakeFourCharCode("cccc");
    static constexpr int32_t kBoatDone = MakeFourCharCode("Catc");
    static constexpr int32_t kTourDone = MakeFourCharCode("Ctor");

    // Media.
    static constexpr int32_t kOpening = 710002;
    static constexpr int32_t kBoatAnim = 710005;
    static constexpr int32_t kHintSolved = 710010;
    static constexpr int32_t kQuietLoop = 710011;
    static constexpr int32_t kHello = 710012;
    static constexpr int32_t kNewUserWelcome = 720022;
    static constexpr int32_t kPromptClues = 720029;
    static constexpr int32_t kWelcomeBack = 720031;
    static constexpr int32_t kOneClueBack = 720035;
    static constexpr int32_t kCluesBack = 720034;
    static constexpr int32_t kManyAwarded = 720037;
    static constexpr int32_t kAwarded = 720055;
    static constexpr int32_t kOneAwarded = 720056;
    static constexpr int32_t kFinale = 720117;
    static constexpr int32_t kTourTalk = 720800;
};
