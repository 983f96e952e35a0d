#include "activities/cluecentral/CluePane.h"

#include "activities/cluecentral/CAttrSpecifier.h"
#include "activities/cluecentral/CCSearchResultsDisplay.h"

#include "activities/cluecentral/CCDatabase.h"
#include "activities/cluecentral/CCIdleTimer.h"
#include "activities/cluecentral/ClueCentralKeys.h"
#include "activities/cluecentral/ClueKickerCallback.h"
#include "activities/cluecentral/GrossClues.h"
#include "activities/services/GrossSlide.h"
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

namespace {

constexpr int32_t kClueSpriteSet = 700000;
constexpr int32_t kMoreClueSpriteSet = 705000;
constexpr int32_t kSequenceTracks = 10;
constexpr int32_t kTipDelay = 100;
constexpr int32_t kTourPictureSprite = 700103;
constexpr int32_t kTourPictureOrder = 5000;
constexpr int32_t kFadeMs = 250;
constexpr int32_t kAmbientAnims[] = {830063, 830062, 830069, 830041};
constexpr int32_t kStageBackgrounds[] = {700000, 700098, 700099, 700100};

struct ButtonLayout {
    int32_t command;
    XPoint position;
    FWButtonImages images;
    FWButtonSounds sounds;
    int32_t tip;
};

const ButtonLayout kExitLayout{
    CluePane::kExit, XPoint(1, 422), {700038, 700021, 700037, 0, 0}, {870002, 870003}, 891001};
const ButtonLayout kReviewLayout{
    CluePane::kReview, XPoint(8, 250), {700024, 700025, 0, 0, 0}, {730006, 730007}, 740010};
const ButtonLayout kGrowSlideLayout{
    CluePane::kGrowSlide, XPoint(2, 399), {700019, 700039, 0, 0, 0}, {870004, 870005}, 740011};
const ButtonLayout kTourLayout{
    CluePane::kTour, XPoint(2, 349), {700058, 700059, 0, 0, 0}, {870000, 870001}, 740001};

CluePane *currentPane = nullptr;
bool firstVisit = true;

CluePane::PickerMaker &Pickers() {
    static CluePane::PickerMaker maker;
    return maker;
}

CluePane::ResultsMaker &ResultMakers() {
    static CluePane::ResultsMaker maker;
    return maker;
}

CluePane::GrowSlideOpener &GrowSlideOpeners() {
    static CluePane::GrowSlideOpener opener;
    return opener;
}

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
        new GrossClues(GrossSlide::kClueSlide, GrossClues::kMysteries);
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

CluePane::PickerMaker CluePane::SetPickerMaker(PickerMaker maker) {
    return std::exchange(Pickers(), std::move(maker));
}

CluePane::ResultsMaker CluePane::SetResultsMaker(ResultsMaker maker) {
    return std::exchange(ResultMakers(), std::move(maker));
}

CluePane::GrowSlideOpener CluePane::SetGrowSlideOpener(GrowSlideOpener opener) {
    return std::exchange(GrowSlideOpeners(), std::move(opener));
}

CluePane::CluePane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()),
      idleTimer_(std::make_unique<CCIdleTimer>(this)) {
    currentPane = this;
    MMysteryHost::SetCurrent(this);
}

CluePane::~CluePane() {
    // The picker, the display and the mystery's clues take their tips off the manager, which
    // walks every tip it holds: they go while the animations of the others still live.
    picker_.reset();
    results_.reset();
    mystery_.reset();
    exitButton_.reset();
    database_.reset();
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
    if (currentPane == this) {
        currentPane = nullptr;
    }
    if (MMysteryHost::GetCurrent() == this) {
        MMysteryHost::SetCurrent(nullptr);
    }
}

CluePane *CluePane::GetCurrent() {
    return currentPane;
}

bool CluePane::IsFirstVisit() {
    return firstVisit;
}

void CluePane::SetFirstVisit(bool first) {
    firstVisit = first;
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
    stage_ = 0;
    clueSprites_ = PreloadSpriteSet(kClueSpriteSet);
    moreClueSprites_ = PreloadSpriteSet(kMoreClueSpriteSet);
    BuildIslandAnimations(animation);
    sequence_ = std::make_unique<TSequenceAnimation>(animation, kSequenceTracks, 0, nullptr);
    BuildToolTips();
    BuildButtons();
    CCMystery::SetOpenClue(nullptr);

    XPrefs &store = Store();
    CUserPrefs prefs(&store);
    // The setting allows up to 25; only 14 mysteries exist.
    const int32_t selected = CCMystery::LevelToMystery(prefs.GetClueCentralLevel());
    const int32_t current = StoredMystery();
    const std::string states = CCMystery::ReadStateLog();

    if (selected != current) {
        if (current >= 0 && current <= kLastMystery) {
            CCMystery::WriteLetters(kLogSection, kClueLogBaseKey + static_cast<uint32_t>(current),
                                    CCMystery::ReadClueStatus());
        }
        ReplaceMystery(CCMystery::Load(animation, selected, true));
        ShowReviewButton();
    } else if (current >= 0 && current <= kLastMystery &&
               states[static_cast<size_t>(current)] == 'C') {
        solved_ = 1;
        ReplaceMystery(CCMystery::Load(animation, current, true));
        ShowReviewButton();
    } else {
        if (current >= 0 && current <= kLastMystery) {
            ReplaceMystery(std::make_unique<CCMystery>(animation, current, firstVisit));
        } else {
            ReplaceMystery(std::make_unique<CCMystery>(animation, 0, firstVisit));
            store.SetULongPref(kSelectionSection, kCurrentMysteryKey, 0);
        }
        if (store.GetBoolPref(kSelectionSection, kFirstSearchDoneKey, 0) != 0) {
            CreateSearchResults(false);
            stage_ = 3;
        }
        if (store.GetBoolPref(kSelectionSection, kFirstClueClickedKey, 0) != 0) {
            CreateAttrSpecifier(false);
            if (stage_ != 3) {
                stage_ = 2;
            }
        }
        if (stage_ == 0) {
            stage_ = 1;
        }
        if (!firstVisit) {
            ShowStageBackground(stage_);
            if (picker_) {
                picker_->RemovePanelPicture();
            }
            if (results_) {
                results_->RemovePanelPicture();
            }
        } else {
            ShowStageBackground(0);
        }
    }
    if (mystery_) {
        SetClueCounter(mystery_->GetTotalClues(), mystery_->GetFoundCount());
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
        toolTips_->AddTip(button.get(), layout.tip, kTipDelay);
        return button;
    };
    exitButton_ = make(kExitLayout);
    reviewButton_ = make(kReviewLayout);
    if (firstVisit) {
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

void CluePane::ReplaceMystery(std::unique_ptr<CCMystery> mystery) {
    // The old mystery stores its open clue before the new one reads the keys.
    mystery_.reset();
    mystery_ = std::move(mystery);
}

// ---- Start and greeting ---------------------------------------------------------------------

void CluePane::Start() {
    if (!firstVisit && !IsSolved()) {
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
    if (newUser) {
        Play(kNewUserWelcome, kWelcomeDone);
        if (mystery_) {
            mystery_->ShowPicture();
        }
    } else if (firstVisit) {
        Play(kHello, kNoDoneCommand);
        if (mystery_ && mystery_->GetFoundCount() > 0) {
            Play(mystery_->GetFoundCount() == 1 ? kOneClueBack : kCluesBack,
                 awarded == 0 ? kLongIntroDone : kAwardedDone);
            mystery_->SetState(1);
        } else if (mystery_) {
            PlayMysteryIntro(kIntroDone, false);
            mystery_->ShowPicture();
        }
    } else {
        Play(kHello, kNoDoneCommand);
        if (mystery_ && mystery_->GetFoundCount() > 0) {
            const int32_t unfound = mystery_->GetTotalClues() - mystery_->GetFoundCount();
            if (awarded == 0) {
                if (!mystery_->AllCluesFound()) {
                    Play(kWelcomeBack, kStartIdle);
                }
            } else if (awarded > 1) {
                Play(unfound >= 2 && Random(10) < 3 ? kManyAwarded : kAwarded, kNoDoneCommand);
            } else {
                Play(kOneAwarded, kNoDoneCommand);
            }
            mystery_->SetState(1);
        } else {
            Play(kWelcomeBack, kStartIdle);
        }
    }
    firstVisit = false;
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
    return picker_ ? picker_->CountAnswerValues() : 0;
}

void CluePane::CreateAttrSpecifier(bool show) {
    // The old picker stores its rows' turn counts before the new one reads them.
    picker_.reset();
    picker_ = Pickers() ? Pickers()(animationLayer_, results_.get(), show)
                        : std::make_unique<CAttrSpecifier>(animationLayer_, results_.get(), show);
}

void CluePane::CreateSearchResults(bool show) {
    if (!database_) {
        database_ = std::make_unique<CCDatabase>();
        database_->ResetResults();
    }
    results_.reset();
    if (ResultMakers()) {
        results_ = ResultMakers()(animationLayer_, database_.get(), show);
    } else {
        auto display =
            std::make_unique<CCSearchResultsDisplay>(animationLayer_, database_.get(), this, show);
        display->BuildAttributeRows(show);
        database_->Lock();
        display->ShowFirstMatch();
        database_->Unlock();
        results_ = std::move(display);
    }
    if (picker_) {
        picker_->SetDisplay(results_.get());
    }
}

// ---- Commands -------------------------------------------------------------------------------

int CluePane::HandleCommand(int32_t command, XCmdTarget *sender) {
    switch (command) {
    case kExit:
        GoToModule(kIslandModule);
        return 1;
    case kGrowSlide:
        PauseForGrowSlide();
        idleTimer_->Interrupt();
        if (GrossSlide::GetCurrent() == nullptr) {
            toolTips_->DisableAllTips();
            // Without a map to choose from, nothing would ever close it: carry on at once.
            if (!(GrowSlideOpeners() ? GrowSlideOpeners()() : OpenMysteryMap())) {
                HandleCommand(kGrowSlideCancel, this);
            }
        }
        return 1;
    case kGrowSlideCancel:
        ResumeAfterGrowSlide();
        idleTimer_->Continue();
        toolTips_->EnableAllTips();
        return 1;
    case kGrowSlideOk:
        ResumeAfterGrowSlide();
        idleTimer_->Continue();
        ChangeMystery();
        toolTips_->EnableAllTips();
        return 1;
    case kReview:
        if (mystery_) {
            mystery_->ShowPicture();
            PlayMysteryIntro(mystery_->GetFoundCount() > 0 ? kIntroDone : kNoClueIntroDone, true);
        }
        return 1;
    case kFoundClue:
        CreateAttrSpecifier(true);
        return 1;
    case kTour:
        StartTour();
        return 1;
    default:
        return FarwindPane::HandleCommand(command, sender);
    }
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
    if (slide == nullptr || mystery_ == nullptr || slide->GetLevel() == mystery_->GetNumber()) {
        return;
    }
    const int32_t level = std::clamp<int32_t>(slide->GetLevel(), 0, kLastMystery);
    mystery_.reset();
    results_.reset();
    picker_.reset();
    mystery_ = CCMystery::Load(animationLayer_, level, true);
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

// ---- Done commands --------------------------------------------------------------------------

void CluePane::OnMediaDone(int32_t doneCommand) {
    switch (doneCommand) {
    case kOpeningDone:
        ShowStageBackground(stage_);
        if (picker_ && stage_ >= 2) {
            picker_->RemovePanelPicture();
        }
        if (results_ && stage_ == 3) {
            results_->RemovePanelPicture();
        }
        ShowReviewButton();
        if (mystery_) {
            mystery_->ShowClues();
        }
        PlayGreeting();
        if (sequence_) {
            sequence_->GoToFrame(0);
        }
        Invalidate(0);
        break;
    case kWelcomeDone:
        if (mystery_) {
            mystery_->HidePicture();
            Play(kHello, kBackDone);
        }
        break;
    case kBackDone:
        Play(kPromptClues, kStartIdle);
        break;
    case kStartIdle:
        StartIdleTimer();
        break;
    case kNoClueIntroDone:
        if (mystery_) {
            mystery_->HidePicture();
            Play(kQuietLoop, kNoDoneCommand);
        }
        break;
    case kIntroDone:
        if (mystery_) {
            (new ClueKickerCallback(this))->Post();
            mystery_->HidePicture();
        }
        break;
    case kLongIntroDone:
        if (mystery_) {
            mystery_->HidePicture();
            Play(kQuietLoop, kStartIdle);
        }
        break;
    case kAwardedDone:
        Play(kQuietLoop, kNoDoneCommand);
        break;
    case kPickerArrives:
        if (picker_) {
            picker_->Show(true);
        }
        Play(720042, kNoDoneCommand);
        break;
    case kResultsArrive:
        if (results_) {
            results_->Show(true);
        }
        if (picker_) {
            picker_->RunSearch(true);
        }
        if (results_ && results_->GetMatchCount() > 0) {
            Play(720043, kNoDoneCommand);
        }
        break;
    case kCorrectAnswer:
        idleTimer_->Suspend();
        if (results_) {
            results_->ShowSolvedStamp();
        }
        PlayMysteryEnding();
        break;
    case kEndingDone:
        if (StoredMystery() < kLastMystery) {
            results_.reset();
            PlaySideAnimation(kBoatAnim, kBoatDone, 0, kUsualOrder);
            stage_ = 1;
            ShowStageBackground(1);
            picker_.reset();
        } else {
            Play(kFinale, kFinaleDone);
        }
        break;
    case kFinaleDone:
        mystery_.reset();
        mystery_ = CCMystery::LoadNext(animationLayer_);
        break;
    case kBoatDone:
        mystery_.reset();
        mystery_ = CCMystery::LoadNext(animationLayer_);
        if (mystery_) {
            PlayMysteryIntro(kIntroDone, false);
            mystery_->ShowPicture();
        }
        EnableExitButton();
        break;
    case kTourDone:
        EndTour();
        break;
    default:
        break;
    }
}

void CluePane::OnMediaMarker(int32_t cue) {
    OnCue(cue);
}

void CluePane::OnCue(int32_t cue) {
    if (picker_) {
        switch (cue) {
        case 720089:
        case 720090:
            picker_->HiliteAnswerButtons();
            break;
        case 720094:
        case 720095:
            picker_->UnhiliteAnswerButtons();
            break;
        case 721002:
            picker_->HiliteAllButtons();
            break;
        case 721003:
            picker_->UnhiliteAllButtons();
            break;
        default:
            break;
        }
    }
    switch (cue) {
    case 721000:
    case 721006:
    case 721008:
    case 721010:
    case 721001:
    case 721007:
    case 721009:
    case 721011:
        if (mystery_) {
            mystery_->ToggleClueHighlight();
        }
        break;
    default:
        break;
    }
}

void CluePane::OnSequenceAnimClick() {
    if (!mystery_) {
        return;
    }
    if (IsSolved()) {
        Play(kHintSolved, kAwardedDone);
    } else if (mystery_->GetFoundCount() == 0) {
        Play(720300, kNoDoneCommand);
    } else if (!picker_) {
        Play(720032, kNoDoneCommand);
    } else if (!mystery_->AllCluesFound()) {
        Play(720042, kNoDoneCommand);
    } else if (results_) {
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
    if (results_) {
        results_->StopMapWalk();
    }
    if (picker_ && picker_->HandleMouseDown(event)) {
        return 1;
    }
    return XLayerPane::HandleMouseDown(event);
}
