/*
 * Runs the Clue Central screen from set-up to teardown: it builds the sprites, tips and buttons,
 * brings back the mystery under way and picks what the child hears on entering. Setup has to run
 * before Start, which uses the sequence animation and the mystery made there. Progress is read
 * from the user's store, while game_ holds the stage, mystery, picker, results and database.
 * Speech goes through Play, whose done command tells the pane what comes next.
 */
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

XPrefs &Store() {
    return GetUserPrefs();
}

FFarwindApp *App() {
    return GetFarwindApp();
}

} // namespace

// The store holds an unsigned number, so a value past INT32_MAX comes back negative; callers have
// to allow for a result outside 0-13.
int32_t CluePane::StoredMystery() {
    return static_cast<int32_t>(
        Store().GetUIntPref(kSelectionSection, kCurrentMysteryKey, 0, 0, UINT32_MAX));
}

CluePane::CluePane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()),
      idleTimer_(std::make_unique<CCIdleTimer>(this)) {}

CluePane::~CluePane() {
    // The picker, the display and the mystery's clues take their tips off the manager, which
    // walks every tip it holds: they go while the animations of the others still live.
    game_.DropBoard();
    exitButton_.reset();
    // The results display was handed a pointer to the database, so the database goes after the
    // board.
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
    // PlayGreeting reads the award count, so it is cleared only when the pane goes; the next visit
    // then does not announce the same clues.
    if (FFarwindApp *app = App()) {
        app->ClearCluesAwarded();
    }
}

// Without a run memory every visit counts as the first, so Start then plays the opening unless the
// mystery is solved.
bool CluePane::IsFirstVisit() const {
    const ClueRunMemory *memory = ClueRunMemory::Of(App());
    return memory == nullptr || memory->IsFirstVisit();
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
    // The order of these three calls matters: BuildButtons adds its tips to the manager
    // BuildToolTips makes, and LoadStoredMystery may have to show the review button that
    // BuildButtons hid.
    BuildToolTips();
    BuildButtons();
    LoadStoredMystery();
    if (CCMystery *mystery = game_.GetMystery()) {
        SetClueCounter(mystery->GetTotalClues(), mystery->GetFoundCount());
    }
}

// Chooses between three starts. If the setting names another mystery than the stored one, that
// mystery is loaded; an unchanged mystery marked 'C' is loaded again as solved; otherwise the
// mystery is resumed and RestoreProgress rebuilds its panels.
void CluePane::LoadStoredMystery() {
    XPrefs &store = Store();
    CUserPrefs prefs(&store);
    // The setting allows up to 25; only 14 mysteries exist.
    const int32_t selected = CCMystery::LevelToMystery(prefs.GetClueCentralLevel());
    const int32_t current = StoredMystery();
    const std::string states = CCMystery::ReadStateLog();
    const bool known = current >= 0 && current <= kLastMystery;

    if (selected != current) {
        // The status key has room for one mystery's letters, so the old mystery's are copied to
        // its own log key before the new one loads: 3400 + 3 = 3403 for mystery 3.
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
            // Reached when the setting and the store agree on a number outside 0-13. Mystery 0 is
            // used, and the store is set to 0 as well because the intro and the ending find their
            // ids through StoredMystery.
            game_.SetMystery(std::make_unique<CCMystery>(this, animationLayer_, 0, IsFirstVisit(),
                                                         makers_.clue));
            store.SetULongPref(kSelectionSection, kCurrentMysteryKey, 0);
        }
        RestoreProgress();
    }
}

// Rebuilds the panels from two stored flags. A finished search gives stage 3, a clicked clue alone
// gives 2, and neither gives 1; with both set the stage stays 3 though the picker is made too. The
// display comes first so that the picker can be made with it.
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
    // The manager is made even with tips off, because BuildButtons adds to it regardless.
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

// Call this after the panels are made, since a missing one is passed over. Stage 2 takes the panel
// picture off the picker, stage 3 off the picker and the results, and lower stages change the
// background only.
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
    // A solved mystery gets the plain hello on any visit; the opening is kept for a first visit
    // with the mystery unsolved.
    if (!IsFirstVisit() && !IsSolved()) {
        PlayGreeting();
    } else if (IsSolved()) {
        Play(kHello, kNoDoneCommand);
    } else {
        Play(kOpening, kOpeningDone, sequence_.get(), -1);
    }
    StartAmbientAnims(kAmbientAnims);
}

// Start calls this only when the first visit is over. The new-user flag outranks the kind of visit
// and is cleared once read, so its welcome is not repeated for the same user.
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
            // With 8 clues and 7 found, unfound is 1 and several awards get kAwarded; with 6
            // found, a draw below 3 picks kManyAwarded instead. With no award and every clue
            // found, nothing follows the hello.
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
    // Comes last because the branches above ask IsFirstVisit; from here on the run counts as a
    // later visit.
    if (ClueRunMemory *memory = ClueRunMemory::Of(app)) {
        memory->SetFirstVisit(false);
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
    // Also reached for a missing sequence while other media is current, since the shortcut above
    // needs an idle pane.
    PlayMediaSequence(sequenceId, doneCommand, 0, animation, order);
}

// Ids are offsets from the mystery's base: +2 for the short intro, +10002 for the long one and +20
// for the ending in PlayMysteryEnding. With a base of 0 nothing plays and the done command is not
// sent either, so what follows must not depend on it.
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
    // The stage indexes the table of backgrounds, so a stage outside 0-3 leaves the picture as it
    // is.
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
    // May be null: the picker can be made before any search, and CreateSearchResults hands it the
    // display later.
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
    // The picker was made with an earlier display or with none, so it must be pointed at the new
    // one.
    if (MAttrPicker *picker = game_.GetPicker()) {
        picker->SetDisplay(game_.GetResults());
    }
}
