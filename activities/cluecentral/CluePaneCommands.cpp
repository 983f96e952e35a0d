// Clue Central's pane: its command table (the buttons and the grow slide), its media-done
// table (the steps of the visit that follow each sequence), the cues its sequences raise and
// the presses it takes itself.

#include "activities/cluecentral/CluePane.h"

#include "activities/cluecentral/search/CAttrSpecifier.h"
#include "activities/cluecentral/search/CCSearchResultsDisplay.h"

#include "activities/cluecentral/CCIdleTimer.h"
#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/CluePaneLayout.h"
#include "activities/cluecentral/ClueRunMemory.h"
#include "activities/cluecentral/clues/ClueKickerCallback.h"
#include "activities/cluecentral/clues/GrossClues.h"
#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/services/problems/CommandSteps.h"
#include "activities/services/slides/GrossSlide.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/Random.h"
#include "framework/core/XEvent.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XStaticLayer.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ScreenFader.h"
#include "framework/media/XAnimSet.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWToolTips.h"
#include "game/TMediaSequence.h"
#include "game/TSequenceAnimation.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace cluecentral;
using namespace cluelayout;

namespace {

// The slide deletes itself when it closes.
bool OpenMysteryMap(XAnimationLayer *layer, SlideHolder *holder) {
    // A map that fails to open is not fatal: the exception ends here as false, and OpenGrowSlide
    // then takes the cancel path.
    try {
        new GrossClues(layer, GrossClues::kLayout, GrossClues::kMysteries, holder);
        return true;
    } catch (const CException &error) {
        platform::DebugLog(std::string("The mystery map cannot open: ") + error.what() + "\n");
        return false;
    }
}

} // namespace

// ---- Commands -------------------------------------------------------------------------------

namespace {

// What each command of the pane's buttons and of the grow slide does.
using CommandStep = ::CommandStep<CluePane>;

// The pause made here is undone by CloseGrowSlide, which either grow slide command reaches. A
// second press while the map is open makes no second slide.
void OpenGrowSlide(CluePane &pane) {
    pane.PauseForGrowSlide();
    pane.GetIdleTimer()->Interrupt();
    if (!pane.GetSlideHolder().IsOpen()) {
        pane.GetToolTips()->DisableAllTips();
        // Without a map to choose from, nothing would ever close it: carry on at once.
        const CluePane::GrowSlideOpener &opener = pane.GetMakers().growSlide;
        if (!(opener ? opener() : OpenMysteryMap(pane.GetClueLayer(), &pane.GetSlideHolder()))) {
            // Sent as a command so that the usual closing step runs: timer, ambient animations and
            // tips come back and the mystery stays.
            pane.HandleCommand(CluePane::kGrowSlideCancel, &pane);
        }
    }
}

// The chosen level is read from the slide itself, so on kGrowSlideOk the holder must still have it
// when ChangeMystery runs.
void CloseGrowSlide(CluePane &pane, bool changeMystery) {
    pane.ResumeAfterGrowSlide();
    pane.GetIdleTimer()->Continue();
    if (changeMystery) {
        pane.ChangeMystery();
    }
    pane.GetToolTips()->EnableAllTips();
}

// The done command depends on the clues found: with 2 found, kIntroDone leads to IntroDone and its
// kicker; with 0, kNoClueIntroDone hides the picture and goes to the quiet loop.
void Review(CluePane &pane) {
    if (CCMystery *mystery = pane.GetMystery()) {
        mystery->ShowPicture();
        pane.PlayMysteryIntro(
            mystery->GetFoundCount() > 0 ? CluePane::kIntroDone : CluePane::kNoClueIntroDone, true);
    }
}

const CommandStep kCommandSteps[] = {
    {CluePane::kExit, [](CluePane &pane) { pane.GoToModule(CluePane::kIslandModule); }},
    {CluePane::kGrowSlide, OpenGrowSlide},
    {CluePane::kGrowSlideCancel, [](CluePane &pane) { CloseGrowSlide(pane, false); }},
    {CluePane::kGrowSlideOk, [](CluePane &pane) { CloseGrowSlide(pane, true); }},
    {CluePane::kReview, Review},
    {CluePane::kFoundClue, [](CluePane &pane) { pane.CreateAttrSpecifier(true); }},
    {CluePane::kTour, [](CluePane &pane) { pane.StartTour(); }},
};

// What follows each done command of the pane's media.
void OpeningDone(CluePane &pane) {
    // The stage's background and clues are put up before the greeting starts, so the greeting
    // plays over the finished board.
    pane.ShowStage();
    pane.ShowReviewButton();
    if (CCMystery *mystery = pane.GetMystery()) {
        mystery->ShowClues();
    }
    pane.PlayGreeting();
    if (TSequenceAnimation *sequence = pane.GetOwnSequenceAnimation()) {
        sequence->GoToFrame(0);
    }
    pane.Invalidate(0);
}

// Hides the mystery's picture and plays the next sequence, when there is a mystery.
template <int32_t kNext, int32_t kDone> void HideMysteryThenPlay(CluePane &pane) {
    // Without a mystery the chain ends here: nothing is played, so no further done command
    // arrives.
    if (CCMystery *mystery = pane.GetMystery()) {
        mystery->HidePicture();
        pane.Play(kNext, kDone);
    }
}

template <int32_t kNext, int32_t kDone> void PlayNext(CluePane &pane) {
    pane.Play(kNext, kDone);
}

// The kicker is posted, not run, so its work comes after this step, when the picture is already
// hidden.
void IntroDone(CluePane &pane) {
    if (CCMystery *mystery = pane.GetMystery()) {
        (new ClueKickerCallback(&pane))->Post();
        mystery->HidePicture();
    }
}

void PickerArrives(CluePane &pane) {
    if (MAttrPicker *picker = pane.GetAttrSpecifier()) {
        picker->Show(true);
    }
    pane.Play(720042, kNoDoneCommand);
}

// The display is shown before the search runs, and the match count is asked for only afterwards,
// so that it belongs to this search. With 0 matches no sequence follows from here.
void ResultsArrive(CluePane &pane) {
    MSearchResults *results = pane.GetSearchResults();
    if (results) {
        results->Show(true);
    }
    if (MAttrPicker *picker = pane.GetAttrSpecifier()) {
        picker->RunSearch(true);
    }
    if (results && results->GetMatchCount() > 0) {
        pane.Play(720043, kNoDoneCommand);
    }
}

void CorrectAnswer(CluePane &pane) {
    // The idle timer is held first, so that no idle hint breaks into the ending.
    pane.GetIdleTimer()->Suspend();
    if (MSearchResults *results = pane.GetSearchResults()) {
        results->ShowSolvedStamp();
    }
    pane.PlayMysteryEnding();
}

// The stored number picks the way on: below kLastMystery the boat plays and BoatDone loads the
// next mystery; at kLastMystery the finale plays and kFinaleDone does the loading.
void EndingDone(CluePane &pane) {
    if (CluePane::StoredMystery() < kLastMystery) {
        pane.GetGame().DropResults();
        pane.PlaySideAnimation(CluePane::kBoatAnim, CluePane::kBoatDone, 0,
                               FarwindPane::kUsualOrder);
        // The board goes back to clues only while the boat plays: stage 1 takes background 700098.
        // The picker and results belong to the solved mystery and must not carry over into the
        // next.
        pane.SetStage(1);
        pane.ShowStageBackground(1);
        pane.GetGame().DropPicker();
    } else {
        pane.Play(CluePane::kFinale, CluePane::kFinaleDone);
    }
}

// The old mystery is dropped before its successor is loaded, so the two do not share the clue
// layer. There may be none afterwards, so callers must ask GetMystery again.
void LoadNextMystery(CluePane &pane) {
    pane.GetGame().DropMystery();
    pane.GetGame().SetMystery(
        CCMystery::LoadNext(&pane, pane.GetClueLayer(), pane.GetMakers().clue));
}

void BoatDone(CluePane &pane) {
    LoadNextMystery(pane);
    if (CCMystery *mystery = pane.GetMystery()) {
        // The picture shown here stays up during the short introduction; IntroDone hides it.
        pane.PlayMysteryIntro(CluePane::kIntroDone, false);
        mystery->ShowPicture();
    }
    // Outside the test on purpose: the exit comes back even when no mystery was loaded.
    pane.EnableExitButton();
}

// Each entry may start a sequence whose own done command is another entry. After a welcome,
// kWelcomeDone plays kHello, kBackDone then plays kPromptClues, and kStartIdle starts the idle
// timer. A chain stops where the done command is kNoDoneCommand.
const CommandStep kDoneSteps[] = {
    {CluePane::kOpeningDone, OpeningDone},
    {CluePane::kWelcomeDone, HideMysteryThenPlay<CluePane::kHello, CluePane::kBackDone>},
    {CluePane::kBackDone, PlayNext<CluePane::kPromptClues, CluePane::kStartIdle>},
    {CluePane::kStartIdle, [](CluePane &pane) { pane.StartIdleTimer(); }},
    {CluePane::kNoClueIntroDone, HideMysteryThenPlay<CluePane::kQuietLoop, kNoDoneCommand>},
    {CluePane::kIntroDone, IntroDone},
    {CluePane::kLongIntroDone, HideMysteryThenPlay<CluePane::kQuietLoop, CluePane::kStartIdle>},
    {CluePane::kAwardedDone, PlayNext<CluePane::kQuietLoop, kNoDoneCommand>},
    {CluePane::kPickerArrives, PickerArrives},
    {CluePane::kResultsArrive, ResultsArrive},
    {CluePane::kCorrectAnswer, CorrectAnswer},
    {CluePane::kEndingDone, EndingDone},
    {CluePane::kFinaleDone, LoadNextMystery},
    {CluePane::kBoatDone, BoatDone},
    {CluePane::kTourDone, [](CluePane &pane) { pane.EndTour(); }},
};

} // namespace

// The pane's own table comes first; a command it lacks goes on to FarwindPane with its sender.
int CluePane::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (RunCommandStep(kCommandSteps, command, *this)) {
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

void CluePane::PauseForGrowSlide() {
    idleTimer_->Suspend();
    PauseAmbient();
}

void CluePane::ResumeAfterGrowSlide() {
    // A resume without a suspend before it leaves the timer alone, while the ambient animations
    // are resumed either way.
    if (idleTimer_->IsSuspended()) {
        idleTimer_->Resume();
    }
    ResumeAmbient();
}

void CluePane::ChangeMystery() {
    const GrossSlide *slide = slideHolder_.Get();
    const CCMystery *mystery = game_.GetMystery();
    // A closed map, no mystery or the mystery already on the board changes nothing, so picking the
    // current one keeps its picker and results as they are.
    if (slide == nullptr || mystery == nullptr || slide->GetLevel() == mystery->GetNumber()) {
        return;
    }
    // Copied out before anything is dropped and kept within the known mysteries: a level of -1
    // would load mystery 0.
    const int32_t level = std::clamp<int32_t>(slide->GetLevel(), 0, kLastMystery);
    // Picker and results must go too, since loading a mystery sets up the host's picker, results
    // and stage from the stored progress. From here on the local mystery pointer must not be used.
    game_.DropMystery();
    game_.DropResults();
    game_.DropPicker();
    game_.SetMystery(CCMystery::Load(this, animationLayer_, level, true, makers_.clue));
}

// The fader is a local, so it lasts until the picture, the talk and the redraw request are all in
// place. If the talk is missing, Play still posts kTourDone, and EndTour takes the picture away.
void CluePane::StartTour() {
    ScreenFader fade(nullptr, kFadeMs);
    tourPicture_ = std::make_unique<XSpriteAnimation>(animationLayer_);
    tourPicture_->SetOrder(kTourPictureOrder);
    tourPicture_->SetSpriteID(kTourPictureSprite);
    Play(kTourTalk, kTourDone);
    Invalidate(0);
}

void CluePane::EndTour() {
    ScreenFader fade(nullptr, kFadeMs);
    Play(kQuietLoop, kNoDoneCommand);
    tourPicture_.reset();
    // Asks for a redraw once the picture is gone, so that the board it covered shows again.
    Invalidate(0);
}

// ---- Done commands and cues -----------------------------------------------------------------

void CluePane::OnMediaDone(int32_t doneCommand) {
    // A done command without an entry, such as kNoDoneCommand, ends the chain quietly.
    RunCommandStep(kDoneSteps, doneCommand, *this);
}

namespace {

// The cues that work the picker's buttons, and the ones that blink the mystery's clues.
struct PickerCue {
    int32_t cue;
    // A member pointer, so that one loop serves every picker cue.
    void (MAttrPicker::*run)();
};

const PickerCue kPickerCues[] = {
    {720089, &MAttrPicker::HiliteAnswerButtons},   {720090, &MAttrPicker::HiliteAnswerButtons},
    {720094, &MAttrPicker::UnhiliteAnswerButtons}, {720095, &MAttrPicker::UnhiliteAnswerButtons},
    {721002, &MAttrPicker::HiliteAllButtons},      {721003, &MAttrPicker::UnhiliteAllButtons},
};

// All eight do the same toggle, so the blink relies on their number: two in a row put the buttons
// back as they were, an odd one leaves them changed.
constexpr int32_t kClueBlinkCues[] = {721000, 721006, 721008, 721010,
                                      721001, 721007, 721009, 721011};

} // namespace

// Picker cues are ignored while there is no picker, and blink cues while there is no mystery; a
// cue in neither list does nothing.
void CluePane::OnMediaMarker(int32_t cue) {
    if (MAttrPicker *picker = game_.GetPicker()) {
        for (const PickerCue &entry : kPickerCues) {
            if (entry.cue == cue) {
                (picker->*entry.run)();
            }
        }
    }
    if (std::find(std::begin(kClueBlinkCues), std::end(kClueBlinkCues), cue) !=
        std::end(kClueBlinkCues)) {
        if (CCMystery *mystery = game_.GetMystery()) {
            mystery->ToggleClueHighlight();
        }
    }
}

// The tests run from solved through the earliest stage to the latest, so their order matters. With
// 2 clues found, a picker and more clues to find, the child hears 720042; with all found, 720115
// if the results are up and 720041 if not.
void CluePane::OnSequenceAnimClick() {
    CCMystery *mystery = game_.GetMystery();
    if (!mystery) {
        return;
    }
    if (IsSolved()) {
        Play(kHintSolved, kAwardedDone);
    } else if (mystery->GetFoundCount() == 0) {
        Play(720300, kNoDoneCommand);
    } else if (!game_.GetPicker()) {
        Play(720032, kNoDoneCommand);
    } else if (!mystery->AllCluesFound()) {
        Play(720042, kNoDoneCommand);
    } else if (game_.GetResults()) {
        Play(720115, kNoDoneCommand);
    } else {
        Play(720041, kNoDoneCommand);
    }
}

int CluePane::HandleMouseDown(const XEvent &event) {
    // While the map is open a press skips everything below: media, idle timer and picker stay
    // untouched.
    if (slideHolder_.IsOpen()) {
        return XLayerPane::HandleMouseDown(event);
    }
    // Stopped before the press is passed on, so that a sequence started by that press is not cut
    // off.
    StopMedia(1);
    // Only a running timer starts its wait again; a press must not wake one that is stopped.
    if (idleTimer_->IsRunning()) {
        idleTimer_->Restart();
    }
    if (toolTips_) {
        toolTips_->OnMouseDown(LocalToWindow(event.GetWhere()));
    }
    if (MSearchResults *results = game_.GetResults()) {
        results->StopMapWalk();
    }
    // The picker is offered the press before the layers, and one it takes goes no further.
    if (MAttrPicker *picker = game_.GetPicker(); picker && picker->HandleMouseDown(event)) {
        return 1;
    }
    return XLayerPane::HandleMouseDown(event);
}
