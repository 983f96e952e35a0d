#include "activities/cluecentral/CluePane.h"

#include "activities/cluecentral/CAttrSpecifier.h"
#include "activities/cluecentral/CCSearchResultsDisplay.h"

#include "activities/cluecentral/CCDatabase.h"
#include "activities/cluecentral/CCIdleTimer.h"
#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/ClueKickerCallback.h"
#include "activities/cluecentral/CluePaneLayout.h"
#include "activities/cluecentral/GrossClues.h"
#include "activities/services/CommandSteps.h"
#include "activities/services/GrossSlide.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/Random.h"
#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XModule.h"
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

XPrefs &Store() {
    return GetUserPrefs();
}

int32_t StoredMystery() {
    return static_cast<int32_t>(
        Store().GetUIntPref(kSelectionSection, kCurrentMysteryKey, 0, 0, UINT32_MAX));
}

// The slide deletes itself when it closes.
bool OpenMysteryMap() {
    try {
        new GrossClues(GrossClues::kLayout, GrossClues::kMysteries);
        return true;
    } catch (const CException &error) {
        platform::DebugLog(std::string("The mystery map cannot open: ") + error.what() + "\n");
        return false;
    }
}

FFarwindApp *App() {
    return GetFarwindApp();
}

} // namespace

CluePane::CluePane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()),
      idleTimer_(std::make_unique<CCIdleTimer>(this)) {}

CluePane::~CluePane() {
    // The picker, the display and the mystery's clues take their tips off the manager, which
    // walks every tip it holds: they go while the animations of the others still live.
    game_.DropBoard();
    exitButton_.reset();
    game_.DropDatabase();
    idleTimer_.reset();
    growSlideButton_.reset();
    toolTips_.reset();
    clueSprites_.reset();
    moreClueSprites_.reset();
    tourButton_.reset();
    tourPicture_.reset();
    sequence_.reset();
    reviewButton_.reset();
    if (FFarwindApp *app = App()) {
        app->ClearCluesAwarded();
    }
}

CluePane *CluePane::GetCurrent() {
    const XModule *module = XApplication::GetCurrentModule();
    return module != nullptr ? dynamic_cast<CluePane *>(module->GetLayerPane()) : nullptr;
}

bool CluePane::IsFirstVisit() const {
    const FFarwindApp *app = App();
    return app == nullptr || app->IsFirstClueVisit();
}

// ---- Set-up ---------------------------------------------------------------------------------

void CluePane::BuildPane(const XModuleLayers &layers) {
    Setup(layers.background, layers.staticLayer, layers.animation);
}

void CluePane::Setup(XBackgroundLayer *background, XLayer *staticLayer,
                     XAnimationLayer *animation) {
    backgroundLayer_ = background;
    staticLayer_ = staticLayer;
    animationLayer_ = animation;
    game_.SetStage(0);
    clueSprites_ = PreloadSpriteSet(kClueSpriteSet);
    moreClueSprites_ = PreloadSpriteSet(kMoreClueSpriteSet);
    BuildIslandAnimations(animation);
    sequence_ = std::make_unique<TSequenceAnimation>(animation, kSequenceTracks, 0, nullptr);
    BuildToolTips();
    BuildButtons();
    LoadStoredMystery();
    if (CCMystery *mystery = game_.GetMystery()) {
        SetClueCounter(mystery->GetTotalClues(), mystery->GetFoundCount());
    }
}

void CluePane::LoadStoredMystery() {
    XPrefs &store = Store();
    CUserPrefs prefs(&store);
    // The setting allows up to 25; only 14 mysteries exist.
    const int32_t selected = CCMystery::LevelToMystery(prefs.GetClueCentralLevel());
    const int32_t current = StoredMystery();
    const std::string states = CCMystery::ReadStateLog();
    const bool known = current >= 0 && current <= kLastMystery;

    if (selected != current) {
        if (known) {
            CCMystery::WriteLetters(kLogSection, kClueLogBaseKey + static_cast<uint32_t>(current),
                                    CCMystery::ReadClueStatus());
        }
        game_.SetMystery(CCMystery::Load(this, animationLayer_, selected, true, makers_.clue));
        ShowReviewButton();
    } else if (known && states[static_cast<size_t>(current)] == 'C') {
        game_.SetSolved(true);
        game_.SetMystery(CCMystery::Load(this, animationLayer_, current, true, makers_.clue));
        ShowReviewButton();
    } else {
        if (known) {
            game_.SetMystery(std::make_unique<CCMystery>(this, animationLayer_, current,
                                                         IsFirstVisit(), makers_.clue));
        } else {
            game_.SetMystery(std::make_unique<CCMystery>(this, animationLayer_, 0, IsFirstVisit(),
                                                         makers_.clue));
            store.SetULongPref(kSelectionSection, kCurrentMysteryKey, 0);
        }
        RestoreProgress();
    }
}

void CluePane::RestoreProgress() {
    XPrefs &store = Store();
    if (store.GetBoolPref(kSelectionSection, kFirstSearchDoneKey, 0) != 0) {
        CreateSearchResults(false);
        game_.SetStage(3);
    }
    if (store.GetBoolPref(kSelectionSection, kFirstClueClickedKey, 0) != 0) {
        CreateAttrSpecifier(false);
        if (game_.GetStage() != 3) {
            game_.SetStage(2);
        }
    }
    if (game_.GetStage() == 0) {
        game_.SetStage(1);
    }
    if (!IsFirstVisit()) {
        ShowStage();
    } else {
        ShowStageBackground(0);
    }
}

void CluePane::BuildToolTips() {
    toolTips_ = FWToolTips::MakeManager();
    if (GetAppPrefs().GetBoolPref(kAdultSection, kEnableTipsKey, 1) == 0) {
        toolTips_->Disable();
    }
}

void CluePane::BuildButtons() {
    const auto make = [this](const ButtonLayout &layout) {
        auto button = std::make_unique<FWButton>(layout.command, this, animationLayer_,
                                                 layout.position, layout.images, &layout.sounds);
        toolTips_->AddTip(button.get(), layout.tip, fw::kTipDelay);
        return button;
    };
    exitButton_ = make(kExitLayout);
    reviewButton_ = make(kReviewLayout);
    if (IsFirstVisit()) {
        reviewButton_->SetState(FWButton::kHidden, true);
    }
    if (CUserPrefs(&Store()).GetAllowGrowSlides() != 0) {
        growSlideButton_ = make(kGrowSlideLayout);
    }
    tourButton_ = make(kTourLayout);
}

void CluePane::ShowReviewButton() {
    if (reviewButton_) {
        reviewButton_->SetState(FWButton::kNormal, true);
    }
}

void CluePane::ShowStage() {
    const int32_t stage = game_.GetStage();
    ShowStageBackground(stage);
    if (MAttrPicker *picker = game_.GetPicker(); picker != nullptr && stage >= 2) {
        picker->RemovePanelPicture();
    }
    if (MSearchResults *results = game_.GetResults(); results != nullptr && stage == 3) {
        results->RemovePanelPicture();
    }
}

// ---- Start and greeting ---------------------------------------------------------------------

void CluePane::Start() {
    if (!IsFirstVisit() && !IsSolved()) {
        PlayGreeting();
    } else if (IsSolved()) {
        Play(kHello, kNoDoneCommand);
    } else {
        Play(kOpening, kOpeningDone, sequence_.get(), -1);
    }
    StartAmbientAnims(kAmbientAnims);
}

void CluePane::PlayGreeting() {
    XPrefs &store = Store();
    const bool newUser = store.GetBoolPref(kSelectionSection, kNewUserKey, 1) != 0;
    store.SetLongPref(kSelectionSection, kNewUserKey, 0);
    FFarwindApp *app = App();
    const int32_t awarded = app != nullptr ? app->GetCluesAwarded() : 0;
    CCMystery *mystery = game_.GetMystery();
    if (newUser) {
        Play(kNewUserWelcome, kWelcomeDone);
        if (mystery) {
            mystery->ShowPicture();
        }
    } else if (IsFirstVisit()) {
        Play(kHello, kNoDoneCommand);
        if (mystery && mystery->GetFoundCount() > 0) {
            Play(mystery->GetFoundCount() == 1 ? kOneClueBack : kCluesBack,
                 awarded == 0 ? kLongIntroDone : kAwardedDone);
            mystery->SetState(1);
        } else if (mystery) {
            PlayMysteryIntro(kIntroDone, false);
            mystery->ShowPicture();
        }
    } else {
        Play(kHello, kNoDoneCommand);
        if (mystery && mystery->GetFoundCount() > 0) {
            const int32_t unfound = mystery->GetTotalClues() - mystery->GetFoundCount();
            if (awarded == 0) {
                if (!mystery->AllCluesFound()) {
                    Play(kWelcomeBack, kStartIdle);
                }
            } else if (awarded > 1) {
                Play(unfound >= 2 && Random(10) < 3 ? kManyAwarded : kAwarded, kNoDoneCommand);
            } else {
                Play(kOneAwarded, kNoDoneCommand);
            }
            mystery->SetState(1);
        } else {
            Play(kWelcomeBack, kStartIdle);
        }
    }
    if (app != nullptr) {
        app->SetFirstClueVisit(false);
    }
}

// ---- Media ----------------------------------------------------------------------------------

void CluePane::Play(int32_t sequenceId, int32_t doneCommand, XAnimation *animation, int32_t order) {
    // A missing sequence's done command runs after the step that asked for it, not inside it:
    // that step may still be making what the done command reaches (the picker or the results
    // display asks for its introduction while it is being made).
    if (GetCurrentMedia() == nullptr && FindResourceInChain(kMediaSequenceType, sequenceId) == 0) {
        if (doneCommand != kNoDoneCommand) {
            (new FWOnAnimCompleteCallback(this, doneCommand))->Post();
        }
        return;
    }
    PlayMediaSequence(sequenceId, doneCommand, 0, animation, order);
}

void CluePane::PlayMysteryIntro(int32_t doneCommand, bool longIntro) {
    const int32_t base = CCMystery::BaseId(StoredMystery());
    if (base != 0) {
        Play(base + (longIntro ? 10002 : 2), doneCommand);
    }
}

void CluePane::PlayMysteryEnding() {
    const int32_t base = CCMystery::BaseId(StoredMystery());
    if (base != 0) {
        Play(base + 20, kEndingDone);
    }
}

void CluePane::ShowStageBackground(int32_t stage) {
    if (stage >= 0 && stage <= 3 && backgroundLayer_ != nullptr) {
        backgroundLayer_->SetPictureID(kStageBackgrounds[stage]);
    }
}

void CluePane::SetClueCounter(int32_t total, int32_t found) {
    FarwindPane::SetClueCounter(total, found);
}

void CluePane::GoToModule(int32_t moduleId) {
    if (FFarwindApp *app = App()) {
        app->GoToModule(moduleId);
    }
}

void CluePane::StartIdleTimer() {
    idleTimer_->Restart();
}

void CluePane::DimExitButton() {
    if (exitButton_) {
        exitButton_->SetState(FWButton::kDimmed, true);
    }
}

void CluePane::EnableExitButton() {
    if (exitButton_) {
        exitButton_->SetState(FWButton::kNormal, true);
    }
}

int32_t CluePane::CountAnswerValues() const {
    return game_.GetPicker() ? game_.GetPicker()->CountAnswerValues() : 0;
}

void CluePane::CreateAttrSpecifier(bool show) {
    // The old picker stores its rows' turn counts before the new one reads them.
    game_.DropPicker();
    MSearchResults *results = game_.GetResults();
    game_.SetPicker(makers_.picker
                        ? makers_.picker(animationLayer_, results, show)
                        : std::make_unique<CAttrSpecifier>(animationLayer_, results, show, this));
}

void CluePane::CreateSearchResults(bool show) {
    CCDatabase &database = game_.NeedDatabase();
    game_.DropResults();
    if (makers_.results) {
        game_.SetResults(makers_.results(animationLayer_, &database, show));
    } else {
        auto display =
            std::make_unique<CCSearchResultsDisplay>(animationLayer_, &database, this, show);
        display->BuildAttributeRows(show);
        database.Lock();
        display->ShowFirstMatch();
        database.Unlock();
        game_.SetResults(std::move(display));
    }
    if (MAttrPicker *picker = game_.GetPicker()) {
        picker->SetDisplay(game_.GetResults());
    }
}

// ---- Commands -------------------------------------------------------------------------------

namespace {

// What each command of the pane's buttons and of the grow slide does.
using CommandStep = ::CommandStep<CluePane>;

void OpenGrowSlide(CluePane &pane) {
    pane.PauseForGrowSlide();
    pane.GetIdleTimer()->Interrupt();
    if (GrossSlide::GetCurrent() == nullptr) {
        pane.GetToolTips()->DisableAllTips();
        // Without a map to choose from, nothing would ever close it: carry on at once.
        const CluePane::GrowSlideOpener &opener = pane.GetMakers().growSlide;
        if (!(opener ? opener() : OpenMysteryMap())) {
            pane.HandleCommand(CluePane::kGrowSlideCancel, &pane);
        }
    }
}

void CloseGrowSlide(CluePane &pane, bool changeMystery) {
    pane.ResumeAfterGrowSlide();
    pane.GetIdleTimer()->Continue();
    if (changeMystery) {
        pane.ChangeMystery();
    }
    pane.GetToolTips()->EnableAllTips();
}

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
    if (CCMystery *mystery = pane.GetMystery()) {
        mystery->HidePicture();
        pane.Play(kNext, kDone);
    }
}

template <int32_t kNext, int32_t kDone> void PlayNext(CluePane &pane) {
    pane.Play(kNext, kDone);
}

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
    pane.GetIdleTimer()->Suspend();
    if (MSearchResults *results = pane.GetSearchResults()) {
        results->ShowSolvedStamp();
    }
    pane.PlayMysteryEnding();
}

void EndingDone(CluePane &pane) {
    if (StoredMystery() < kLastMystery) {
        pane.GetGame().DropResults();
        pane.PlaySideAnimation(CluePane::kBoatAnim, CluePane::kBoatDone, 0,
                               FarwindPane::kUsualOrder);
        pane.SetStage(1);
        pane.ShowStageBackground(1);
        pane.GetGame().DropPicker();
    } else {
        pane.Play(CluePane::kFinale, CluePane::kFinaleDone);
    }
}

void LoadNextMystery(CluePane &pane) {
    pane.GetGame().DropMystery();
    pane.GetGame().SetMystery(
        CCMystery::LoadNext(&pane, pane.GetClueLayer(), pane.GetMakers().clue));
}

void BoatDone(CluePane &pane) {
    LoadNextMystery(pane);
    if (CCMystery *mystery = pane.GetMystery()) {
        pane.PlayMysteryIntro(CluePane::kIntroDone, false);
        mystery->ShowPicture();
    }
    pane.EnableExitButton();
}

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
    if (idleTimer_->IsSuspended()) {
        idleTimer_->Resume();
    }
    ResumeAmbient();
}

void CluePane::ChangeMystery() {
    const GrossSlide *slide = GrossSlide::GetCurrent();
    const CCMystery *mystery = game_.GetMystery();
    if (slide == nullptr || mystery == nullptr || slide->GetLevel() == mystery->GetNumber()) {
        return;
    }
    const int32_t level = std::clamp<int32_t>(slide->GetLevel(), 0, kLastMystery);
    game_.DropMystery();
    game_.DropResults();
    game_.DropPicker();
    game_.SetMystery(CCMystery::Load(this, animationLayer_, level, true, makers_.clue));
}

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
    Invalidate(0);
}

// ---- Done commands and cues -----------------------------------------------------------------

void CluePane::OnMediaDone(int32_t doneCommand) {
    RunCommandStep(kDoneSteps, doneCommand, *this);
}

namespace {

// The cues that work the picker's buttons, and the ones that blink the mystery's clues.
struct PickerCue {
    int32_t cue;
    void (MAttrPicker::*run)();
};

const PickerCue kPickerCues[] = {
    {720089, &MAttrPicker::HiliteAnswerButtons},   {720090, &MAttrPicker::HiliteAnswerButtons},
    {720094, &MAttrPicker::UnhiliteAnswerButtons}, {720095, &MAttrPicker::UnhiliteAnswerButtons},
    {721002, &MAttrPicker::HiliteAllButtons},      {721003, &MAttrPicker::UnhiliteAllButtons},
};

constexpr int32_t kClueBlinkCues[] = {721000, 721006, 721008, 721010,
                                      721001, 721007, 721009, 721011};

} // namespace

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
    if (GrossSlide::GetCurrent() != nullptr) {
        return XLayerPane::HandleMouseDown(event);
    }
    StopMedia(1);
    if (idleTimer_->IsRunning()) {
        idleTimer_->Restart();
    }
    if (toolTips_) {
        toolTips_->OnMouseDown(LocalToWindow(event.GetWhere()));
    }
    if (MSearchResults *results = game_.GetResults()) {
        results->StopMapWalk();
    }
    if (MAttrPicker *picker = game_.GetPicker(); picker && picker->HandleMouseDown(event)) {
        return 1;
    }
    return XLayerPane::HandleMouseDown(event);
}
