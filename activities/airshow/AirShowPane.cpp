#include "activities/airshow/AirShowPane.h"

#include "activities/airshow/AExploreFlightLog.h"
#include "activities/airshow/AGameCommandList.h"
#include "activities/airshow/AHangarDialog.h"
#include "activities/airshow/ALighthouse.h"
#include "activities/airshow/AQAFlightLog.h"
#include "activities/airshow/ARecordingIndicator.h"
#include "activities/airshow/AScheduleBoard.h"
#include "activities/airshow/AScheduleDialog.h"
#include "activities/airshow/ASimulator.h"
#include "activities/airshow/ATaskList.h"
#include "activities/airshow/AirButton.h"
#include "activities/airshow/AirGame.h"
#include "activities/airshow/AirShowConstants.h"
#include "activities/airshow/AirShowProblem.h"
#include "activities/airshow/AirShowProblemActivity.h"
#include "activities/airshow/AirShowProblemGenerator.h"
#include "activities/airshow/FuelGauge.h"
#include "activities/airshow/PlaneAnimation.h"
#include "activities/airshow/ShowFile.h"
#include "activities/services/CProblemManager.h"
#include "activities/services/FileDialogRunners.h"
#include "activities/services/GrossSlide.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/FileNames.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/Random.h"
#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XStopWatch.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XStaticLayer.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/ScreenFader.h"
#include "framework/media/XPixelMap.h"
#include "framework/sound/XSound.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWToolTips.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCreator = MakeFourCharCode("FrWd");
constexpr uint32_t kShowFileType = MakeFourCharCode("AirF");
constexpr int32_t kFileDialogBase = 604040; // the save and open dialogs' base id
constexpr uint32_t kShowResourceType = MakeFourCharCode("ASS ");

constexpr FWButtonSounds kExitSounds{870002, 870003};
constexpr FWButtonSounds kModeSounds{870000, 870001};
constexpr FWButtonSounds kGrowSlideSounds{870004, 870005};

constexpr XPoint kExitAt{1, 428};
constexpr XPoint kChallengeAt{4, 338};
constexpr XPoint kExploreAt{4, 314};
constexpr XPoint kHelpAt{4, 293};
constexpr XPoint kGrowSlideAt{3, 401};
constexpr XPoint kHangarAt{247, 214};
constexpr XPoint kPlayAt{214, 454};
constexpr XPoint kStopAt{182, 454};
constexpr XPoint kRefuelAt{318, 339};
constexpr XPoint kNextAt{250, 441};
constexpr XPoint kFlightLogAt{250, 441};
constexpr XPoint kNewAt{79, 442};
constexpr XPoint kOpenAt{128, 461};
constexpr XPoint kSaveAt{79, 461};
constexpr XPoint kSampleAt{128, 442};
constexpr XPoint kIndicatorAt{179, 442};
constexpr XPoint kLighthouseAt{141, 220};
constexpr XPoint kChallengeSignAt{3, 362};

constexpr int32_t kChallengeSign = 600009;
constexpr int32_t kLighthouseSprite = 600121;
constexpr int32_t kBeamBase = 600115;
constexpr int32_t kIndicatorNotArmed = 600335;
constexpr int32_t kIndicatorArmed = 600336;

constexpr std::array<FWButtonImages, 4> kLevelImages{
    FWButtonImages{600007, 600008, 600007, 0, 0}, FWButtonImages{600001, 600002, 600001, 0, 0},
    FWButtonImages{600003, 600004, 600003, 0, 0}, FWButtonImages{600005, 600006, 600005, 0, 0}};
constexpr std::array<std::array<int32_t, 2>, 9> kTrickImages{{{600050, 600052},
                                                              {600047, 600049},
                                                              {600056, 600058},
                                                              {600053, 600055},
                                                              {600041, 600043},
                                                              {600065, 600067},
                                                              {600044, 600046},
                                                              {600059, 600061},
                                                              {600062, 600064}}};
constexpr std::array<int32_t, 9> kTrickX{377, 459, 540, 386, 467, 548, 395, 475, 556};
constexpr std::array<int32_t, 3> kTrickY{397, 425, 453};
constexpr std::array<XPoint, 6> kPlaneHomes{XPoint{400, 284}, XPoint{431, 274}, XPoint{456, 288},
                                            XPoint{483, 274}, XPoint{512, 282}, XPoint{540, 274}};
constexpr std::array<int32_t, 6> kPlaneDepths{325, 326, 325, 326, 325, 326};
constexpr std::array<int32_t, 6> kPlaneHeadings{0, 10, 10, 10, 20, 20};
constexpr std::array<int32_t, 6> kAmbientAnims{830011, 830012, 830013, 830018, 830019, 830040};
constexpr int32_t kAmbientShortestMs = 45000;
constexpr int32_t kAmbientLongestMs = 60000;

// Tips.
constexpr int32_t kExitTip = 891001;
constexpr int32_t kGrowSlideTip = 891000;
constexpr int32_t kChallengeTip = 691504;
constexpr int32_t kExploreTip = 691505;
constexpr int32_t kHelpTip = 691519;
constexpr int32_t kPlayTip = 691512;
constexpr int32_t kStopTip = 691525;
constexpr int32_t kHangarTip = 691526;
constexpr int32_t kNewTip = 691502;
constexpr int32_t kOpenTip = 691507;
constexpr int32_t kSaveTip = 691506;
constexpr int32_t kSampleTip = 691508;
constexpr int32_t kFlightLogTip = 691509;
constexpr int32_t kNextTip = 691511;
constexpr int32_t kRefuelTip = 691513;
constexpr int32_t kPlaneTip = 691514;
constexpr int32_t kTrickTip = 691515;
constexpr int32_t kLevelTip = 691520; // + level

// Spoken sentences: which events name the plane first, and their details.
constexpr int32_t kCannotAffordClimb = 690054;
constexpr int32_t kTrickOnGround = 690055;
constexpr int32_t kTrickOnGroundTail = 690056;
constexpr int32_t kCannotAffordTrick = 690057;
constexpr int32_t kRefuelInAir = 690058;
constexpr int32_t kAlreadyThere = 690062;
constexpr int32_t kNoDetail = 690040;
constexpr int32_t kLevelDetail = 690096;
constexpr int32_t kTrickDetail = 690044;
constexpr int32_t kCostDetail = 690088;

constexpr int32_t kGameIdleSignal = 7;
constexpr int32_t kClearanceSignal = 8;

// The folder name comes from the archives; it may only name a folder inside the child's own.
XString FolderNameOnly(const XString &text) {
    std::string name(text.CStr(), text.GetLength());
    for (char &c : name) {
        if (c == '/' || c == '\\') {
            c = '_';
        }
    }
    if (name.empty() || name == "." || name == "..") {
        return XString("_");
    }
    return XString(name.c_str());
}

template <class T> void DeleteButton(std::unique_ptr<T> &button, CToolTipManager *tips) {
    if (button && tips != nullptr) {
        tips->RemoveTip(button.get());
    }
    button.reset();
}

} // namespace

// ---- Construction ----------------------------------------------------------------------------

AirShowPane::AirShowPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kTimerMs) {}

AirShowPane::~AirShowPane() {
    // Open dialogs go first, while the scene they stand on lives.
    for (XAnimDialog *dialog :
         {static_cast<XAnimDialog *>(scheduleDialog_), static_cast<XAnimDialog *>(flightLog_),
          static_cast<XAnimDialog *>(simulator_), static_cast<XAnimDialog *>(hangar_)}) {
        if (dialog != nullptr && dialog->IsOpen()) {
            delete dialog;
        }
    }
    scheduleDialog_ = nullptr;
    flightLog_ = nullptr;
    simulator_ = nullptr;
    hangar_ = nullptr;
    // A dialog still sliding out is no longer ours to name but still calls on the pane as it
    // goes (its tips): it goes now too, not with the layer after the pane is gone.
    DeleteDialogsInLayer([](XAnimation *animation) {
        return dynamic_cast<AFlightLog *>(animation) != nullptr ||
               dynamic_cast<AScheduleDialog *>(animation) != nullptr ||
               dynamic_cast<ASimulator *>(animation) != nullptr ||
               dynamic_cast<AHangarDialog *>(animation) != nullptr;
    });
    game_.reset();
    scheduleBoard_.reset();
    problemManager_.reset();
    // The tips point at the buttons: the manager goes before them.
    toolTips_.reset();
    busyCursor_.reset();
    for (auto &gauge : fuelGauges_) {
        gauge.reset();
    }
    for (auto &plane : planes_) {
        plane.reset();
    }
    speechQueue_.clear();
}

void AirShowPane::BuildPane(const XModuleLayers &layers) {
    Initialize(layers.background, layers.staticLayer, layers.animation);
}

void AirShowPane::Initialize(XBackgroundLayer *background, XLayer *staticLayer,
                             XAnimationLayer *animation) {
    backgroundLayer_ = background;
    staticLayer_ = staticLayer;
    animationLayer_ = animation;
    BuildIslandAnimations(animation);
    SetScheduleView(false);

    game_ = std::make_unique<AirGame>(this);

    exitButton_ = std::make_unique<FWButton>(kExit, this, animation, kExitAt,
                                             FWButtonImages{600311, 600312, 0, 0, 0}, &kExitSounds);
    challengeButton_ =
        std::make_unique<FWRadioButton>(&modeGroup_, kChallengeMode, this, animation, kChallengeAt,
                                        FWButtonImages{600039, 600040, 0, 0, 0}, &kModeSounds);
    exploreButton_ =
        std::make_unique<FWRadioButton>(&modeGroup_, kExploreMode, this, animation, kExploreAt,
                                        FWButtonImages{600012, 600013, 0, 0, 0}, &kModeSounds);
    helpButton_ = std::make_unique<FWButton>(kHelp, this, animation, kHelpAt,
                                             FWButtonImages{600069, 600070, 0, 0, 0}, &kModeSounds);
    modeGroup_.AddAndSelect(challengeButton_.get());
    modeGroup_.AddAndSelect(exploreButton_.get());
    modeGroup_.Select(challengeButton_.get(), false);

    growSlideButton_ =
        std::make_unique<FWButton>(kGrowSlide, this, animation, kGrowSlideAt,
                                   FWButtonImages{600016, 600322, 690404, 0, 0}, &kGrowSlideSounds);
    growSlideButton_->SetState(FWButton::kDimmed, false);
    challengeSign_ = std::make_unique<XSpriteAnimation>(animation);
    challengeSign_->SetSpriteIDAndMoveTo(kChallengeSign, kChallengeSignAt);

    for (FWButton *button : {exitButton_.get(), static_cast<FWButton *>(challengeButton_.get()),
                             static_cast<FWButton *>(exploreButton_.get()), helpButton_.get(),
                             growSlideButton_.get()}) {
        button->SetOrder(kButtonOrder);
    }
    ShowHelpButtons(false);

    playButton_ = std::make_unique<FWRadioButton>(&playbackGroup_, kPlay, this, animation, kPlayAt,
                                                  FWButtonImages{600083, 600084, 0, 0, 0},
                                                  &kAirShowButtonSounds);
    stopButton_ = std::make_unique<FWRadioButton>(&playbackGroup_, kStop, this, animation, kStopAt,
                                                  FWButtonImages{600339, 600340, 0, 0, 0},
                                                  &kAirShowButtonSounds);
    playButton_->SetOrder(kExploreOrder);
    stopButton_->SetOrder(kExploreOrder);
    playbackGroup_.AddAndSelect(playButton_.get());
    playbackGroup_.AddAndSelect(stopButton_.get());
    SetPlaybackButtons(0);

    MakeToolTips();
    AddTip(exitButton_.get(), kExitTip);
    AddTip(growSlideButton_.get(), kGrowSlideTip);
    AddTip(challengeButton_.get(), kChallengeTip);
    AddTip(exploreButton_.get(), kExploreTip);
    AddTip(helpButton_.get(), kHelpTip);
    AddTip(playButton_.get(), kPlayTip);
    AddTip(stopButton_.get(), kStopTip);
    if (CAdultPrefs().GetEnableToolTips() == 0) {
        toolTips_->Disable();
    }

    lighthouse_ = std::make_unique<ALighthouse>(animation, kLighthouseSprite, kLighthouseAt,
                                                kBeamBase, kLighthouseOrder);
    hangarButton_ = std::make_unique<FWButton>(kHangar, this, animation, kHangarAt,
                                               FWButtonImages{600363, 600341, 600341, 0, 0},
                                               &kAirShowButtonSounds);
    hangarButton_->SetOrder(kLighthouseOrder);
    AddTip(hangarButton_.get(), kHangarTip);
    EnableHangarButton(false);

    StartAmbientAnims(kAmbientAnims);
    SetAmbientInterval(kAmbientShortestMs, kAmbientLongestMs);
}

void AirShowPane::MakeToolTips() {
    toolTips_ = FWToolTips::MakeManager();
}

void AirShowPane::MakeShowNames() {
    if (!showExtension_.IsEmpty()) {
        return;
    }
    showBaseName_ = CTextBuffer(kShowFolderText).ToXString();
    showExtension_ = CTextBuffer(kShowExtensionText).ToXString();
    XDirSpec childFolder;
    if (XKidTracker *tracker = GetKidTracker()) {
        childFolder = tracker->GetCurrentUserFolder();
    }
    showFolder_ = XDirSpec(childFolder, FolderNameOnly(showBaseName_));
}

void AirShowPane::AddTip(XAnimation *animation, int32_t textId) {
    FWToolTips::AddToolTip(toolTips_.get(), animation, textId);
}

void AirShowPane::RemoveTip(XAnimation *animation) {
    FWToolTips::RemoveToolTip(toolTips_.get(), animation);
}

void AirShowPane::SetTipEnabled(XAnimation *animation, bool enabled) {
    FWToolTips::EnableToolTip(toolTips_.get(), animation, enabled);
}

void AirShowPane::SetButton(FWButton *button, int32_t state, bool withTip) {
    if (button == nullptr) {
        return;
    }
    button->SetState(state, true);
    SetTipEnabled(button, withTip && state != FWButton::kHidden);
}

bool AirShowPane::GrowSlidesAllowed() const {
    if (GetKidTracker() == nullptr) {
        return true;
    }
    CUserPrefs child(&GetUserPrefs());
    return child.GetAllowGrowSlides() != 0;
}

bool AirShowPane::SavingAllowed() const {
    return CAdultPrefs().GetAllowSaving() != 0;
}

// ---- Seams ------------------------------------------------------------------------------------

void AirShowPane::PlayMedia(int32_t id, int32_t doneCommand) {
    PlayMediaSequence(id, doneCommand, 0, nullptr, kUsualOrder);
}

void AirShowPane::PlayIntroSound(int32_t id, int32_t doneCommand) {
    PlaySideSound(id, doneCommand, 0);
}

bool AirShowPane::HasIntroSound(int32_t id) const {
    return FindResourceInChain(kImaSoundType, id) != 0;
}

void AirShowPane::Delay(int32_t ms) {
    XDelay(ms);
}

bool AirShowPane::IsAltKeyDown() const {
    const platform::Host *host = platform::GetHost();
    return host != nullptr && host->IsKeyDown(platform::VK_MENU);
}

std::unique_ptr<XOutFileStream> AirShowPane::RunSave(std::unique_ptr<XPixelMap> thumbnail) {
    static const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    return RunSaveDialog(showFolder_, std::move(thumbnail), kCreator, kShowFileType, showBaseName_,
                         showExtension_, kFileDialogBase, &media, SaveDialogKind::kPlain, nullptr);
}

std::unique_ptr<XInFileStream> AirShowPane::RunOpen() {
    static const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();
    return RunOpenDialog(showFolder_, showExtension_, kFileDialogBase, &media, nullptr, false);
}

void AirShowPane::ShowFileFailure(int32_t textId) {
    if (textId != 0) {
        ShowTextAlert(2, 1, textId);
    }
}

int32_t AirShowPane::GetVisitCount() const {
    const FFarwindApp *app = GetFarwindApp();
    return app != nullptr ? app->GetAirShowVisits() : 1;
}

// ---- The scene's operations ---------------------------------------------------------------

void AirShowPane::StopAll() {
    Suspend();
    if (game_) {
        game_->Suspend();
    }
    StopMedia(1);
    PauseAmbient();
    StopSpeech(0);
    StopEngineSound();
    if (planes_[0]) {
        levelSlots_.Clear();
        for (auto &plane : planes_) {
            plane->PlaceAtHome(true);
        }
        for (auto &button : planeButtons_) {
            if (button) {
                button->SetState(FWButton::kHidden, true);
            }
        }
    }
    if (lighthouse_) {
        lighthouse_->TurnOff();
    }
}

void AirShowPane::Pause() {
    Suspend();
    if (game_) {
        game_->Suspend();
    }
    for (auto &plane : planes_) {
        if (plane) {
            plane->SilenceSounds();
        }
    }
    if (IsPlayingMedia(0)) {
        StopMedia(1);
    }
    StopSpeech(0);
}

void AirShowPane::Resume() {
    XTimer::Resume();
    if (game_) {
        game_->Resume();
    }
    for (auto &plane : planes_) {
        if (plane) {
            plane->RestoreSounds();
        }
    }
}

void AirShowPane::BeginBusy() {
    if (!busyCursor_) {
        busyCursor_ = std::make_unique<XBusyCursor>(kWaitCursor);
    }
}

void AirShowPane::EndBusy() {
    busyCursor_.reset();
    if (platform::Host *host = platform::GetHost()) {
        host->SetCursor(kArrowCursor);
    }
}

void AirShowPane::SetScheduleView(bool on) {
    if (lighthouse_ && hangarButton_) {
        lighthouse_->SetVisible(!on);
        lighthouse_->GetBeamSprite().SetVisible(!on);
        hangarButton_->SetVisible(!on && hangarButton_->GetState() != FWButton::kHidden);
    }
    if (backgroundLayer_ != nullptr) {
        backgroundLayer_->SetPictureID(on ? kScheduleBackground : kBackground);
    }
}

void AirShowPane::ShowHelpButtons(bool show) {
    if (helpButton_) {
        helpButton_->SetState(show ? FWButton::kNormal : FWButton::kHidden, true);
    }
    if (!growSlideButton_) {
        return;
    }
    int32_t state = FWButton::kHidden;
    if (mode_ == kChallenge && GrowSlidesAllowed()) {
        state = show ? FWButton::kNormal : FWButton::kDimmed;
    }
    growSlideButton_->SetState(state, true);
}

void AirShowPane::EnableHangarButton(bool on) {
    SetButton(hangarButton_.get(), on ? FWButton::kNormal : FWButton::kDimmed, true);
}

void AirShowPane::SetPlaybackButtons(int32_t kind) {
    if (!playButton_ || !stopButton_) {
        return;
    }
    bool armed = true;
    if (kind == 0) {
        SetButton(playButton_.get(), FWButton::kHidden, true);
        SetButton(stopButton_.get(), FWButton::kHidden, true);
    } else if (kind == 1) {
        const bool any = game_ && game_->GetQueue().GetCount() > 0;
        const int32_t state = any ? FWButton::kNormal : FWButton::kHidden;
        SetButton(playButton_.get(), state, true);
        SetButton(stopButton_.get(), state, true);
    } else {
        SetButton(playButton_.get(), FWButton::kLatched, true);
        SetButton(stopButton_.get(), FWButton::kNormal, true);
        armed = false;
    }
    if (recordingIndicator_) {
        recordingIndicator_->SetArmed(armed);
    }
}

void AirShowPane::ShowPlaneButtons(bool show) {
    if (!planeButtons_[0]) {
        return;
    }
    for (auto &button : planeButtons_) {
        if (show) {
            button->SetState(FWButton::kNormal, true);
            button->SetEnabled(true);
        } else {
            button->SetState(FWButton::kHidden, true);
        }
        SetTipEnabled(button.get(), show);
    }
}

void AirShowPane::ShowRefuelButton(bool show) {
    if (!refuelButton_) {
        return;
    }
    SetButton(refuelButton_.get(), show ? FWButton::kNormal : FWButton::kHidden, true);
    if (show) {
        refuelButton_->SetEnabled(true);
    }
}

void AirShowPane::ShowActionButtons(bool show) {
    if (!levelButtons_[0]) {
        return;
    }
    ShowRefuelButton(show);
    auto apply = [&](AirButton &button) {
        SetButton(&button, show ? FWButton::kNormal : FWButton::kHidden, true);
        if (show) {
            button.SetEnabled(true);
        }
    };
    for (auto &button : levelButtons_) {
        apply(*button);
    }
    for (auto &button : trickButtons_) {
        apply(*button);
    }
}

void AirShowPane::ShowFuelGauges(bool show) {
    ShowRefuelButton(show);
    for (auto &gauge : fuelGauges_) {
        if (gauge) {
            gauge->SetVisible(show);
        }
    }
}

void AirShowPane::HideControls() {
    ShowPlaneButtons(false);
    ShowActionButtons(false);
    SetPlaybackButtons(0);
}

void AirShowPane::ResetControls(bool planesOn) {
    for (auto &button : planeButtons_) {
        if (button) {
            button->SetState(FWButton::kHidden, true);
        }
    }
    HideControls();
    ShowPlaneButtons(planesOn);
    SetPlaybackButtons(1);
}

bool AirShowPane::AnyPlaneSelected() const {
    bool any = false;
    ForEachSelectedPlane([&](int32_t) { any = true; });
    return any;
}

void AirShowPane::BuildPlanes() {
    if (refuelButton_) {
        return;
    }
    XAnimationLayer *layer = animationLayer_;
    const bool explore = mode_ == kExplore;
    refuelButton_ =
        std::make_unique<AirButton>(kRefuel, this, layer, kRefuelAt,
                                    FWButtonImages{600014, 600015, 0, 0, 0}, &kAirShowButtonSounds);
    if (explore) {
        AddTip(refuelButton_.get(), kRefuelTip);
    }
    for (int32_t i = 0; i < kAirShowPlaneCount; ++i) {
        auto &button = planeButtons_[static_cast<size_t>(i)];
        button =
            std::make_unique<PlaneButton>(kPlaneButton + i, this, layer, XPoint(348 + 49 * i, 339),
                                          AirShowPlaneButtonImages(i), &kAirShowButtonSounds);
        if (explore) {
            AddTip(button.get(), kPlaneTip);
        }
    }
    for (int32_t i = 0; i < 4; ++i) {
        auto &button = levelButtons_[static_cast<size_t>(i)];
        button = std::make_unique<AirButton>(
            kLevelButton + i, this, layer, XPoint(318, 459 - 21 * i),
            kLevelImages[static_cast<size_t>(i)], &kAirShowButtonSounds);
        if (explore) {
            AddTip(button.get(), kLevelTip + i);
        }
    }
    for (int32_t i = 0; i < 9; ++i) {
        const auto &frames = kTrickImages[static_cast<size_t>(i)];
        auto &button = trickButtons_[static_cast<size_t>(i)];
        button = std::make_unique<AirButton>(
            kTrickButton + i, this, layer,
            XPoint(kTrickX[static_cast<size_t>(i)], kTrickY[static_cast<size_t>(i / 3)]),
            FWButtonImages{frames[0], frames[1], 0, 0, 0}, &kAirShowButtonSounds);
        if (explore) {
            AddTip(button.get(), kTrickTip);
        }
    }
    for (int32_t i = 0; i < kAirShowPlaneCount; ++i) {
        const auto at = static_cast<size_t>(i);
        planes_[at] = std::make_unique<PlaneAnimation>(this, layer, i, kPlaneHomes[at],
                                                       kPlaneDepths[at], kPlaneHeadings[at]);
        planes_[at]->PlaceAtHome(true);
        fuelGauges_[at] =
            std::make_unique<FuelGauge>(layer, XRect(350 + 49 * i, 375, 391 + 49 * i, 384));
        fuelGauges_[at]->SetOrder(kGaugeOrder);
    }
    scheduleBoard_ = std::make_unique<AScheduleBoard>(this, AScheduleBoard::kOrigin);
    scheduleBoard_->SetRowCount(AScheduleBoard::kRows);
}

void AirShowPane::DeletePlanes() {
    CToolTipManager *tips = toolTips_.get();
    DeleteButton(refuelButton_, tips);
    for (auto &button : planeButtons_) {
        DeleteButton(button, tips);
    }
    levelSlots_.Clear();
    for (auto &plane : planes_) {
        plane.reset();
    }
    for (auto &gauge : fuelGauges_) {
        gauge.reset();
    }
    for (auto &button : levelButtons_) {
        DeleteButton(button, tips);
    }
    for (auto &button : trickButtons_) {
        DeleteButton(button, tips);
    }
    scheduleBoard_.reset();
}

void AirShowPane::BuildExploreButtons() {
    XAnimationLayer *layer = animationLayer_;
    auto make = [&](std::unique_ptr<FWButton> &button, int32_t command, const XPoint &at,
                    const FWButtonImages &images, int32_t tip) {
        button =
            std::make_unique<FWButton>(command, this, layer, at, images, &kAirShowButtonSounds);
        button->SetOrder(kExploreOrder);
        AddTip(button.get(), tip);
    };
    make(newButton_, kNewShow, kNewAt, FWButtonImages{600078, 600079, 0, 0, 0}, kNewTip);
    make(openButton_, kOpenShow, kOpenAt, FWButtonImages{600080, 600081, 600325, 0, 0}, kOpenTip);
    make(saveButton_, kSaveShow, kSaveAt, FWButtonImages{600085, 600086, 600326, 0, 0}, kSaveTip);
    make(sampleButton_, kSampleShow, kSampleAt, FWButtonImages{600076, 600077, 0, 0, 0},
         kSampleTip);
    make(flightLogButton_, kFlightLog, kFlightLogAt, FWButtonImages{600019, 600020, 0, 0, 0},
         kFlightLogTip);
    recordingIndicator_ =
        std::make_unique<ARecordingIndicator>(layer, kIndicatorNotArmed, kIndicatorArmed);
    recordingIndicator_->MoveTo(kIndicatorAt);
}

void AirShowPane::ShowExploreButtons(bool show) {
    // The explore log's palette and buttons stand where these do.
    for (FWButton *button : {newButton_.get(), sampleButton_.get(), flightLogButton_.get()}) {
        SetButton(button, show ? FWButton::kNormal : FWButton::kHidden, true);
    }
    if (show) {
        UpdateOpenButton();
        UpdateSaveButton();
    } else {
        SetButton(openButton_.get(), FWButton::kHidden, false);
        SetButton(saveButton_.get(), FWButton::kHidden, false);
    }
    if (recordingIndicator_) {
        recordingIndicator_->SetVisible(show);
    }
}

void AirShowPane::DeleteExploreButtons() {
    CToolTipManager *tips = toolTips_.get();
    DeleteButton(newButton_, tips);
    DeleteButton(openButton_, tips);
    DeleteButton(saveButton_, tips);
    DeleteButton(sampleButton_, tips);
    DeleteButton(flightLogButton_, tips);
    recordingIndicator_.reset();
}

void AirShowPane::BuildChallengeScene() {
    nextButton_ =
        std::make_unique<FWButton>(kNext, this, animationLayer_, kNextAt,
                                   FWButtonImages{600337, 600338, 0, 0, 0}, &kAirShowButtonSounds);
    AddTip(nextButton_.get(), kNextTip);
    BuildPlanes();
    ShowFuelGauges(settings_.fuelLimited != 0);
    HideControls();
    scheduleBoard_->SetList(game_->GetTaskList());
}

void AirShowPane::DeleteNextButton() {
    DeleteButton(nextButton_, toolTips_.get());
}

void AirShowPane::SetUpProblem(CProblem *problem) {
    auto *airProblem = dynamic_cast<AirShowProblem *>(problem);
    if (airProblem == nullptr) {
        return;
    }
    ResetSettings();
    settings_.showId = airProblem->GetShowId();
    settings_.kind = airProblem->IsScored() ? 2 : 1;
    settings_.fuelLimited = airProblem->UsesFuel() ? 1 : 0;
    for (int32_t plane = 0; plane < kAirShowPlaneCount; ++plane) {
        if (airProblem->GetFuel(plane) < 10) {
            settings_.someShortOfFuel = 1;
        }
        if (airProblem->GetLevel(plane) != 0) {
            settings_.someInTheAir = 1;
        }
    }
    ForgetTaskList();
    game_->StartProblem(*airProblem);
}

void AirShowPane::ForgetTaskList() {
    // The game is about to replace its task list: the board and any schedule dialog, even one
    // still sliding out, let go of the old one's tasks before a redraw could reach them.
    if (scheduleBoard_) {
        scheduleBoard_->SetList(nullptr);
    }
    DeleteDialogsInLayer([this](XAnimation *animation) {
        auto *schedule = dynamic_cast<AScheduleDialog *>(animation);
        if (schedule != nullptr && schedule == scheduleDialog_) {
            scheduleDialog_ = nullptr;
        }
        return schedule != nullptr;
    });
}

void AirShowPane::DeleteDialogsInLayer(const std::function<bool(XAnimation *)> &which) {
    if (animationLayer_ == nullptr) {
        return;
    }
    std::vector<XAnimation *> doomed;
    for (int32_t i = 0; i < animationLayer_->GetAnimationCount(); ++i) {
        XAnimation *animation = animationLayer_->GetAnimationByIndex(i);
        if (which(animation)) {
            doomed.push_back(animation);
        }
    }
    for (XAnimation *animation : doomed) {
        delete animation;
    }
}

void AirShowPane::NextProblem() {
    StopAll();
    EnableHangarButton(false);
    if (problemManager_) {
        SetUpProblem(problemManager_->NextProblem(Score()));
    }
    XTimer::Resume();
}

void AirShowPane::StartPlayback() {
    StopAll();
    game_->Restart();
    HideControls();
    SetPlaybackButtons(2);
    XTimer::Resume();
}

void AirShowPane::StopPlayback() {
    StopAll();
    game_->SkipToEnd(false);
    ResetControls(mode_ == kExplore);
    XTimer::Resume();
}

void AirShowPane::FadeScreen() {
    ScreenFader fader(GetWindow(), kFadeMs);
    Invalidate(0);
}

void AirShowPane::EnterChallengeMode() {
    StopAll();
    ShowHelpButtons(false);
    Update();
    if (mode_ != kNoMode) {
        FadeScreen();
    }
    game_->SetState(AirGame::kIdle);
    if (flightLog_ != nullptr) {
        if (simulator_ != nullptr) {
            simulator_->Close();
            simulator_ = nullptr;
        }
        flightLog_->Close();
        flightLog_ = nullptr;
    }
    DeletePlanes();
    DeleteExploreButtons();
    DeleteNextButton();
    challengeSign_->SetVisible(true);
    growSlideButton_->SetState(GrowSlidesAllowed() ? FWButton::kNormal : FWButton::kHidden, true);
    EnableHangarButton(false);
    SetPlaybackButtons(0);
    mode_ = kChallenge;
    modeGroup_.Select(challengeButton_.get(), true);
    problemManager_ = std::make_unique<CProblemManager>(
        kAirShowProblems, std::make_unique<AirShowProblemGenerator>());
    SetUpProblem(problemManager_->NextProblem(0));
    XTimer::Resume();
    ::PostCommand(this, kOpenSchedule);
}

void AirShowPane::EnterExploreMode() {
    StopAll();
    Update();
    FadeScreen();
    challengeSign_->SetVisible(false);
    growSlideButton_->SetState(FWButton::kHidden, true);
    helpButton_->SetState(FWButton::kNormal, true);
    mode_ = kExplore;
    modeGroup_.Select(exploreButton_.get(), true);
    problemManager_.reset();
    DeleteNextButton();
    BuildExploreButtons();
    BuildPlanes();
    ShowPlaneButtons(true);
    ShowFuelGauges(true);
    ShowActionButtons(false);
    UpdateOpenButton();
    UpdateSaveButton();
    SetPlaybackButtons(0);
    EnableHangarButton(true);
    SetScheduleFull(0);
    ForgetTaskList();
    game_->NewGame();
    scheduleBoard_->SetList(game_->GetTaskList());
    ResetSettings();
    game_->Resume();
    XTimer::Resume();
    FlushInput(0);
}

// ---- Pane services ---------------------------------------------------------------------------

void AirShowPane::Fire() {
    SpeakNext();
    if (planes_[0]) {
        for (auto &plane : planes_) {
            plane->Step();
        }
    }
}

uint32_t AirShowPane::GetMsUntilDue(uint32_t now) {
    const bool planesStill = std::none_of(planes_.begin(), planes_.end(), [](const auto &plane) {
        return plane && plane->IsStepping();
    });
    if (speechQueue_.empty() && planesStill) {
        return UINT32_MAX;
    }
    return XTimer::GetMsUntilDue(now);
}

void AirShowPane::SpeakNext() {
    if (speechChannel_.IsPlaying() != 0 || speechQueue_.empty()) {
        return;
    }
    const int32_t id = speechQueue_.front();
    speechQueue_.pop_front();
    speechChannel_.Play(id);
}

bool AirShowPane::IsSpeaking() const {
    return speechChannel_.IsPlaying() != 0 || !speechQueue_.empty();
}

void AirShowPane::StopSpeech(int32_t flag) {
    speechChannel_.Stop();
    while (!speechQueue_.empty()) {
        speechQueue_.pop_back();
    }
    if (flag != 0) {
        StopAllSoundChannels();
    }
}

void AirShowPane::SayEvent(int32_t event, int32_t plane, int32_t value) {
    auto say = [this](int32_t id) { speechQueue_.push_back(id); };
    switch (event) {
    case kRanDry:
    case kCannotAffordClimb:
    case kTrickOnGround:
    case kCannotAffordTrick:
    case kRefuelInAir:
    case kAlreadyThere:
        say(kPlaneName + plane);
        break;
    default:
        break;
    }
    say(event);
    switch (event) {
    case kCannotAffordClimb:
    case kAlreadyThere:
        say(value != 0 ? kLevelDetail + value : kNoDetail);
        break;
    case kTrickOnGround:
        say(kTrickDetail + value);
        say(kTrickOnGroundTail);
        break;
    case kCannotAffordTrick:
        say(kCostDetail + value);
        break;
    default:
        break;
    }
}

void AirShowPane::PlayEngineSound(int32_t n) {
    if (n != 0 && engineSoundEnabled_ != 0) {
        engineChannel_.Play(kEngineSound + n);
    } else {
        StopEngineSound();
    }
}

void AirShowPane::StopEngineSound() {
    engineChannel_.Stop();
}

void AirShowPane::OnMotionDone(int32_t code, int32_t plane) {
    if (game_) {
        game_->MotionDone(code, plane);
    }
}

void AirShowPane::OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t) {
    const bool planeExists = plane >= 0 && plane < kAirShowPlaneCount;
    PlaneAnimation *animation = planeExists ? planes_[static_cast<size_t>(plane)].get() : nullptr;
    FuelGauge *gauge = planeExists ? fuelGauges_[static_cast<size_t>(plane)].get() : nullptr;
    switch (event) {
    case 5:
        OnEngineSignal(plane, value);
        break;
    case 6: {
        const int32_t state = game_ ? game_->GetState() : 0;
        if ((state == AirGame::kPlayingShow || state == AirGame::kApplyingShow) &&
            simulator_ != nullptr) {
            simulator_->SetFuel(plane, value);
        }
        if (gauge != nullptr) {
            gauge->SetFuel(value);
        }
        break;
    }
    case 7: {
        SayEvent(kRanDry, plane, 0);
        if (animation != nullptr) {
            animation->OnPlaneEvent(7, 0);
        }
        if (gauge != nullptr) {
            gauge->StartFlashing();
        }
        const int32_t taken = game_ ? game_->GetTaken() : 0;
        if (mode_ == kExplore && taken > 0) {
            if (ATaskList *tasks = game_->GetTaskList()) {
                if (ATask *task = tasks->GetTask(taken - 1)) {
                    task->SetBadgeKind(3);
                }
            }
            if (AGameCommand *last = game_->GetQueue().GetLastTaken()) {
                last->SetStatus(3);
            }
        }
        break;
    }
    case 11:
        if (gauge != nullptr) {
            gauge->StartFlashing();
        }
        break;
    default:
        if (animation != nullptr) {
            animation->OnPlaneEvent(event, value);
        }
        break;
    }
}

void AirShowPane::OnEngineSignal(int32_t kind, int32_t value) {
    if (kind == kGameIdleSignal) {
        if (value == 0) {
            PauseAmbient();
            SetPlaybackButtons(2);
            EnableHangarButton(false);
        } else {
            ResumeAmbient();
            SetPlaybackButtons(1);
            EnableHangarButton(true);
        }
    } else if (kind == kClearanceSignal) {
        if (lighthouse_) {
            lighthouse_->SetBeam(static_cast<int16_t>(value));
        }
    }
}

void AirShowPane::HoldPlaneButton(int32_t plane) {
    if (PlaneButton *button = GetPlaneButton(plane)) {
        button->SetEnabled(false);
        button->SetState(FWButton::kLatched, true);
    }
}

void AirShowPane::HidePlaneButton(int32_t plane) {
    if (PlaneButton *button = GetPlaneButton(plane)) {
        button->SetState(FWButton::kHidden, true);
    }
}

AirButton *AirShowPane::CommandButton(uint32_t kind, int32_t value) const {
    switch (kind) {
    case 2:
        return GetLevelButton(value);
    case 9:
        return GetTrickButton(value);
    case 4:
        return refuelButton_.get();
    default:
        return nullptr;
    }
}

void AirShowPane::PressCommandButton(uint32_t kind, int32_t value) {
    if (AirButton *button = CommandButton(kind, value)) {
        button->SetState(FWButton::kPressed, true);
    }
}

void AirShowPane::HideCommandButton(uint32_t kind, int32_t value) {
    if (AirButton *button = CommandButton(kind, value)) {
        button->SetState(FWButton::kHidden, true);
    }
}

void AirShowPane::RefreshSchedule() {
    if (scheduleBoard_) {
        scheduleBoard_->Refresh();
    }
    UpdateSaveButton();
}

void AirShowPane::SetScheduleFull(int32_t full) {
    if (!recordingIndicator_) {
        return;
    }
    if (full != 0 && !recordingIndicator_->IsFull()) {
        PlayMedia(kScheduleFullMedia, kNoDoneCommand);
    }
    recordingIndicator_->SetFull(full != 0);
}

void AirShowPane::OnFlightEnded(bool solved) {
    if (game_) {
        game_->Suspend();
    }
    if (flightLog_ != nullptr) {
        flightLog_->LockEditing();
        if (solved) {
            flightLog_->DimButtons();
        } else {
            flightLog_->ResetButtons();
        }
    }
    if (mode_ == kChallenge) {
        if (!solved) {
            if (scheduleDialog_ != nullptr) {
                scheduleDialog_->EnableDrag();
            }
            PlayMedia(settings_.kind == 2 ? kFailedKind2 : kFailedKind1, kFailedDone);
            if (flightLog_ != nullptr) {
                flightLog_->EnableEditing();
            }
            ShowHelpButtons(true);
        } else {
            if (flightLog_ != nullptr) {
                PlayMedia(kSolvedMedia, kSolvedDone);
            }
            settings_.solved = 1;
        }
    } else if (mode_ == kExplore) {
        if (flightLog_ != nullptr) {
            flightLog_->EnableEditing();
        }
        ShowHelpButtons(true);
    }
}

void AirShowPane::OnPlaybackEnded() {
    Update();
    Delay(kReplayEndDelayMs);
    HandleCommand(kNext, this);
}

AirGameFlightLog *AirShowPane::GetFlightLog() {
    return flightLog_;
}

AirGameSchedule *AirShowPane::GetScheduleDialog() {
    return scheduleDialog_;
}

AirGameSimulator *AirShowPane::GetSimulator() {
    return simulator_;
}

void AirShowPane::ShowNextHint() {
    if (scheduleDialog_ == nullptr) {
        return;
    }
    settings_.hintUsed = 1;
    scheduleDialog_->ShowNextHint();
}

void AirShowPane::ClearScheduleHighlights() {
    if (scheduleDialog_ != nullptr) {
        scheduleDialog_->ClearHighlights();
    }
}

void AirShowPane::UpdateSaveButton() {
    if (!saveButton_) {
        return;
    }
    if (!SavingAllowed()) {
        SetButton(saveButton_.get(), FWButton::kHidden, false);
        return;
    }
    const ATaskList *tasks = game_ ? game_->GetTaskList() : nullptr;
    const bool any = tasks != nullptr && tasks->GetCount() > 0;
    SetButton(saveButton_.get(), any ? FWButton::kNormal : FWButton::kDimmed, any);
}

void AirShowPane::UpdateOpenButton() {
    if (!openButton_) {
        return;
    }
    MakeShowNames();
    if (FolderHasFileWithExtension(showFolder_, kCreator, kShowFileType, showExtension_) != 0) {
        SetButton(openButton_.get(), FWButton::kNormal, true);
    } else {
        SetButton(openButton_.get(), SavingAllowed() ? FWButton::kDimmed : FWButton::kHidden,
                  false);
    }
}

void AirShowPane::SaveShow() {
    Pause();
    MakeShowNames();
    auto thumbnail = std::make_unique<XPixelMap>(XSize(kThumbnailSize, kThumbnailSize));
    if (XPixelMap *screen = GetScreenBuffer()) {
        screen->CopyBits(kAirShowSceneRect, *thumbnail, XRect(0, 0, kThumbnailSize, kThumbnailSize),
                         nullptr, 0);
    }
    std::unique_ptr<XOutFileStream> stream = RunSave(std::move(thumbnail));
    if (stream) {
        try {
            game_->WriteShow(*stream);
            stream->Close();
        } catch (const CException &failure) {
            // The stream keeps the old file when it goes without a Close.
            stream.reset();
            ShowFileFailure(SaveFailureText(failure));
        }
        stream.reset();
        SetButton(openButton_.get(), FWButton::kDimmed, false);
    }
    Resume();
}

void AirShowPane::OpenShow() {
    Pause();
    MakeShowNames();
    std::unique_ptr<XInFileStream> stream = RunOpen();
    if (stream) {
        // The whole show is read before the scene changes: a damaged file leaves the scene and
        // the show on it as they were.
        AGameCommandList show;
        bool read = true;
        try {
            ReadGameFile(show, *stream);
        } catch (const CException &) {
            read = false;
        }
        stream.reset();
        if (!read) {
            // The open dialog's own text for a work that cannot be opened.
            ShowFileFailure(kOpenFailedText);
        } else {
            StopAll();
            game_->ReadShow(show);
            if (scheduleBoard_) {
                scheduleBoard_->SetList(game_->GetTaskList());
            }
            ::PostCommand(this, kFlightLog);
        }
    }
    Resume();
}

// ---- Accessors ---------------------------------------------------------------------------

PlaneAnimation *AirShowPane::GetPlane(int32_t plane) const {
    return plane >= 0 && plane < kAirShowPlaneCount ? planes_[static_cast<size_t>(plane)].get()
                                                    : nullptr;
}

PlaneButton *AirShowPane::GetPlaneButton(int32_t plane) const {
    return plane >= 0 && plane < kAirShowPlaneCount
               ? planeButtons_[static_cast<size_t>(plane)].get()
               : nullptr;
}

AirButton *AirShowPane::GetLevelButton(int32_t level) const {
    return level >= 0 && level < 4 ? levelButtons_[static_cast<size_t>(level)].get() : nullptr;
}

AirButton *AirShowPane::GetTrickButton(int32_t trick) const {
    return trick >= 0 && trick < 9 ? trickButtons_[static_cast<size_t>(trick)].get() : nullptr;
}

FuelGauge *AirShowPane::GetFuelGauge(int32_t plane) const {
    return plane >= 0 && plane < kAirShowPlaneCount ? fuelGauges_[static_cast<size_t>(plane)].get()
                                                    : nullptr;
}

FWButton *AirShowPane::GetButton(int32_t command) const {
    switch (command) {
    case kExit:
        return exitButton_.get();
    case kChallengeMode:
        return challengeButton_.get();
    case kExploreMode:
        return exploreButton_.get();
    case kHelp:
        return helpButton_.get();
    case kGrowSlide:
        return growSlideButton_.get();
    case kHangar:
        return hangarButton_.get();
    case kPlay:
        return playButton_.get();
    case kStop:
        return stopButton_.get();
    case kNext:
        return nextButton_.get();
    case kFlightLog:
        return flightLogButton_.get();
    case kNewShow:
        return newButton_.get();
    case kOpenShow:
        return openButton_.get();
    case kSaveShow:
        return saveButton_.get();
    case kSampleShow:
        return sampleButton_.get();
    case kRefuel:
        return refuelButton_.get();
    default:
        return nullptr;
    }
}

// ---- Commands ------------------------------------------------------------------------------

void AirShowPane::CountSolvedProblem() {
    if (mode_ == kChallenge && settings_.solved != 0 && problemManager_) {
        problemManager_->NextProblem(Score());
    }
}

void AirShowPane::PreloadDialogSounds() {
    for (int32_t id : {kAirShowMediaIds.open, kAirShowMediaIds.close, kAirShowMediaIds.pickUp,
                       kAirShowMediaIds.drop}) {
        PreloadSound(id);
    }
}

void AirShowPane::CloseSchedule() {
    BeginBusy();
    if (scheduleBoard_) {
        scheduleBoard_->HideAll(true);
        Update();
    }
    game_->Suspend();
    if (simulator_ != nullptr) {
        ASimulator *simulator = simulator_;
        simulator_ = nullptr;
        simulator->Close();
    }
    if (flightLog_ != nullptr) {
        AFlightLog *log = flightLog_;
        flightLog_ = nullptr;
        log->Close();
    }
    if (scheduleDialog_ != nullptr) {
        AScheduleDialog *schedule = scheduleDialog_;
        scheduleDialog_ = nullptr;
        schedule->Close();
    }
    SetScheduleView(false);
    if (mode_ == kExplore) {
        ::PostCommand(this, kShowOnScene);
        ShowExploreButtons(true);
    }
}

void AirShowPane::ShowOnScene() {
    ForgetTaskList();
    game_->RebuildTracker();
    if (mode_ == kChallenge) {
        BuildChallengeScene();
    } else if (mode_ == kExplore) {
        HideControls();
        for (auto &gauge : fuelGauges_) {
            if (gauge) {
                gauge->SetVisible(true);
                gauge->Invalidate(true);
            }
        }
    }
    if (scheduleBoard_) {
        scheduleBoard_->SetList(game_->GetTaskList());
    }
    if (helpPlaying_ == 0) {
        game_->Restart();
    }
    if (mode_ == kChallenge) {
        ShowHelpButtons(true);
    }
    XTimer::Resume();
}

void AirShowPane::OpenSchedule() {
    if (introInterrupted_ != 0 || helpPlaying_ != 0 || leaving_ != 0) {
        introInterrupted_ = 0;
        helpPlaying_ = 0;
        leaving_ = 0;
        return;
    }
    BeginBusy();
    SetScheduleView(true);
    PreloadDialogSounds();
    scheduleDialog_ = new AScheduleDialog(this, game_->GetTaskList(), game_->GetScheduleRows());
    scheduleDialog_->SetHost(this);
    auto *log = new AQAFlightLog(this, game_.get(), game_->GetShowLength());
    log->SetHost(this);
    flightLog_ = log;
    simulator_ = new ASimulator(this, game_->GetSetup());
    simulator_->SetHost(this);
    scheduleDialog_->Open();
    flightLog_->Open();
    simulator_->Open();
}

void AirShowPane::OpenExploreLog() {
    BeginBusy();
    StopAll();
    SetScheduleView(true);
    HideControls();
    ShowExploreButtons(false);
    if (scheduleBoard_) {
        scheduleBoard_->HideAll(true);
    }
    for (auto &gauge : fuelGauges_) {
        if (gauge) {
            gauge->SetVisible(false);
        }
    }
    PreloadDialogSounds();
    auto *log = new AExploreFlightLog(this, game_.get(), kExploreLogRows);
    log->SetHost(this);
    flightLog_ = log;
    simulator_ = new ASimulator(this, game_->GetSetup());
    simulator_->SetHost(this);
    flightLog_->Open();
    simulator_->Open();
    XTimer::Resume();
}

void AirShowPane::ClearScene() {
    StopAll();
    DeletePlanes();
    DeleteNextButton();
    SetPlaybackButtons(0);
    game_->SetState(AirGame::kIdle);
    CloseSchedule();
}

void AirShowPane::OnSimulatorIn() {
    if (mode_ == kChallenge) {
        if (settings_.showId != 0 &&
            FindResourceInChain(kShowResourceType, settings_.showId) != 0) {
            AGameCommandList &commands = game_->GetQueue();
            ReadGameResource(commands, settings_.showId);
            if (flightLog_ != nullptr) {
                flightLog_->FillFromCommands(commands);
            }
            commands.Clear();
        }
        OnMediaDone(kSimulatorIn);
    }
    ShowHelpButtons(true);
    if (mode_ == kExplore && flightLog_ != nullptr) {
        flightLog_->FillFromCommands(game_->GetQueue());
    }
    EndBusy();
}

bool AirShowPane::OpenGrowSlide() {
    try {
        auto *slide = new GrossSlide(GrossSlide::kAirShowSlide,
                                     static_cast<int16_t>(problemManager_->GetLevelCount()),
                                     problemManager_.get(), 1, 0);
        // Its answer comes here, whatever pane its layer belongs to.
        slide->SetNextHandler(this);
        return true;
    } catch (const CException &error) {
        platform::DebugLog(std::string("Air Show: the grow slide cannot open: ") + error.what() +
                           "\n");
        return false;
    }
}

void AirShowPane::StartHelp() {
    XBusyCursor busy(kWaitCursor);
    StopAll();
    for (auto &plane : planes_) {
        if (plane) {
            plane->SilenceSounds();
        }
    }
    helpPlaying_ = 1;
    RewindSequenceAnimation();
    ShowSequenceAnimation(true);
    FadeScreen();
    if (mode_ == kChallenge) {
        PlayMedia(kChallengeHelp, kChallengeHelpDone);
        return;
    }
    if (mode_ == kExplore) {
        if (flightLog_ != nullptr) {
            flightLog_->ProcessCommand(kCloseSchedule, this);
        }
        PlayMedia(kExploreHelp, kExploreHelpDone);
    }
}

void AirShowPane::EndHelp(bool stopPlayback) {
    {
        XBusyCursor busy(kWaitCursor);
        ShowSequenceAnimation(false);
        FadeScreen();
    }
    if (stopPlayback) {
        StopPlayback();
    }
    XTimer::Resume();
    game_->Resume();
    helpPlaying_ = 0;
}

void AirShowPane::Exit() {
    CountSolvedProblem();
    leaving_ = 1;
    RunPostedCallbacks();
    if (XApplication *app = XApplication::GetApplication()) {
        app->GoToModule(kIslandModule);
    }
}

void AirShowPane::StepSample() {
    StopAll();
    const int32_t show = sampleShow_;
    sampleShow_ += IsAltKeyDown() ? -1 : 1;
    if (sampleShow_ > kLastSample) {
        sampleShow_ = kFirstSample;
    } else if (sampleShow_ < kFirstSample) {
        sampleShow_ = kLastSample;
    }
    game_->LoadShow(show);
    if (scheduleBoard_) {
        scheduleBoard_->SetList(game_->GetTaskList());
    }
    ::PostCommand(this, kFlightLog);
}

int AirShowPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command >= kPlaneButton && command < kPlaneButton + kAirShowPlaneCount) {
        ShowActionButtons(AnyPlaneSelected());
        return 1;
    }
    const bool level = command >= kLevelButton && command < kLevelButton + 4;
    const bool trick = command >= kTrickButton && command < kTrickButton + 9;
    if (level || trick) {
        if (AnyPlaneSelected()) {
            ForEachSelectedPlane([this](int32_t plane) { game_->AddPlaneToPending(plane); });
            game_->AddCommand(level ? 2 : 9, static_cast<uint16_t>(
                                                 command - (level ? kLevelButton : kTrickButton)));
        }
        ShowActionButtons(AnyPlaneSelected());
        return 1;
    }
    switch (command) {
    case kExit:
        Exit();
        return 1;
    case kChallengeMode:
        EnterChallengeMode();
        return 1;
    case kExploreMode:
        StopAll();
        DeletePlanes();
        DeleteNextButton();
        CountSolvedProblem();
        HandleCommand(kCloseSchedule, this);
        ::PostCommand(this, kEnterExplore);
        return 1;
    case kRefuel:
        ForEachSelectedPlane([this](int32_t plane) { game_->AddPlaneToPending(plane); });
        game_->AddCommand(4, 0);
        ShowActionButtons(AnyPlaneSelected());
        return 1;
    case kNextProblem:
        NextProblem();
        return 1;
    case kCloseSchedule:
        CloseSchedule();
        return 1;
    case kShowOnScene:
        ShowOnScene();
        return 1;
    case kEnterExplore:
        EnterExploreMode();
        EndBusy();
        ResumeAmbient();
        return 1;
    case kOpenSchedule:
        OpenSchedule();
        return 1;
    case kNext:
        ClearScene();
        if (settings_.solved != 0) {
            MaybeAwardClue(kWaitThenNext, 0);
        } else {
            OnMediaDone(kWaitThenNext);
        }
        return 1;
    case kGrowSlide:
        if (growSlideOpen_ == 0 && problemManager_) {
            growSlideOpen_ = 1;
            Pause();
            levelBeforeSlide_ = problemManager_->GetLevel();
            // Without a slide nothing would ever answer: the scene goes on as after Cancel.
            if (!OpenGrowSlide()) {
                HandleCommand(kGrowSlideUnchanged, this);
            }
        }
        return 1;
    case kGrowSlideChanged:
        growSlideOpen_ = 0;
        if (problemManager_ && problemManager_->GetLevel() == levelBeforeSlide_) {
            Resume();
            return 1;
        }
        ClearScene();
        OnMediaDone(kWaitThenNext);
        return 1;
    case kGrowSlideUnchanged:
        growSlideOpen_ = 0;
        Resume();
        return 1;
    case kHelp:
        StartHelp();
        return 1;
    case kFlightLog:
        OpenExploreLog();
        return 1;
    case kNewShow:
        StopAll();
        ForgetTaskList();
        game_->NewGame();
        if (scheduleBoard_) {
            scheduleBoard_->SetList(game_->GetTaskList());
        }
        UpdateSaveButton();
        ResetControls(true);
        SetScheduleFull(0);
        XTimer::Resume();
        game_->Resume();
        return 1;
    case kOpenShow:
        PauseAmbient();
        OpenShow();
        if (!game_->IsQueueFull()) {
            SetScheduleFull(0);
        }
        ResumeAmbient();
        return 1;
    case kSaveShow:
        PauseAmbient();
        SaveShow();
        UpdateOpenButton();
        ResumeAmbient();
        return 1;
    case kSampleShow:
        StepSample();
        return 1;
    case kPlay:
        if (mode_ != kExplore && nextButton_) {
            nextButton_->SetState(FWButton::kNormal, true);
        }
        StartPlayback();
        SetPlaybackButtons(2);
        return 1;
    case kStop:
        if (mode_ != kExplore && nextButton_) {
            nextButton_->SetState(FWButton::kNormal, true);
        }
        StopPlayback();
        SetPlaybackButtons(1);
        return 1;
    case kHangar:
        StopPlayback();
        FuelGauge::SetDrawingSuspended(true);
        if (FFarwindApp *app = GetFarwindApp()) {
            app->AllowAdultSwitch(0);
        }
        PreloadDialogSounds();
        hangar_ = new AHangarDialog(this);
        hangar_->Open();
        return 1;
    case kSimulatorIn:
        OnSimulatorIn();
        return 1;
    case kFlightLogClosed:
        EndBusy();
        if (mode_ == kExplore) {
            if (!game_->IsQueueFull()) {
                SetScheduleFull(0);
            }
            ResumeAmbient();
        }
        return 1;
    case kHangarClosed:
        hangar_ = nullptr;
        FuelGauge::SetDrawingSuspended(false);
        if (FuelGauge *gauge = fuelGauges_[5].get()) {
            gauge->Invalidate(true);
        }
        if (FFarwindApp *app = GetFarwindApp()) {
            app->AllowAdultSwitch(1);
        }
        ShowPlaneButtons(true);
        game_->Resume();
        XTimer::Resume();
        ResumeAmbient();
        return 1;
    default:
        return FarwindPane::HandleCommand(command, sender);
    }
}

// ---- Media done ------------------------------------------------------------------------------

void AirShowPane::OnMediaDone(int32_t doneCommand) {
    const bool explore = mode_ == kExplore;
    switch (doneCommand) {
    case kModuleStart:
        if (GetVisitCount() == 1) {
            PlayMedia(kFirstVisitIntro, kIntroDone);
        } else {
            const int32_t id = kFirstVisitIntro + Random(kLaterVisitCount);
            if (HasIntroSound(id)) {
                PlayIntroSound(id, kIntroDone);
            }
        }
        break;
    case kIntroDone:
        EnterChallengeMode();
        break;
    case kWaitThenNext:
        Delay(kNextDelayMs);
        ::PostCommand(this, kNextProblem);
        ::PostCommand(this, kOpenSchedule);
        break;
    case kSolvedDone:
        HandleCommand(kCloseSchedule, this);
        ::PostCommand(this, kShowOnScene);
        break;
    case kFailedDone:
        game_->SetState(AirGame::kFillingQueue);
        PlayChannelSound(kRetrySound);
        break;
    case kChallengeHelpDone:
        EndHelp(false);
        break;
    case kExploreHelpDone:
        EndHelp(true);
        break;
    case kSimulatorIn:
        if (!explore && firstProblemIntroPending_ != 0) {
            PlayMedia(kFirstProblemIntro, kAfterFirstIntro);
            firstProblemIntroPending_ = 0;
            break;
        }
        AfterFirstIntro();
        break;
    case kAfterFirstIntro:
        AfterFirstIntro();
        break;
    case kAfterHint:
        AfterHint();
        break;
    case kInputReady:
        if (flightLog_ != nullptr) {
            flightLog_->UnlockEditing();
            flightLog_->ResetButtons();
        }
        break;
    default:
        break;
    }
}

void AirShowPane::AfterFirstIntro() {
    if (mode_ != kExplore) {
        if (auto *log = dynamic_cast<AQAFlightLog *>(flightLog_)) {
            if (FWButton *hint = log->GetHintButton()) {
                hint->SetState(FWButton::kDimmed, true);
            }
        }
        if (hintIntroSaid_ == 0 && problemManager_ && problemManager_->GetLevel() == 0) {
            hintIntroSaid_ = 1;
            PlayMedia(kHintIntro, kAfterHint);
            return;
        }
    }
    AfterHint();
}

void AirShowPane::AfterHint() {
    if (mode_ != kExplore && growSlideOpen_ == 0) {
        if (fuelIntroSaid_ == 0 && settings_.fuelLimited != 0) {
            fuelIntroSaid_ = 1;
            PlayMedia(kFuelIntro, kNoDoneCommand);
        }
        if (kind2IntroSaid_ == 0 && settings_.kind == 2) {
            kind2IntroSaid_ = 1;
            PlayMedia(kKind2Intro, kNoDoneCommand);
        }
        PlayMedia(settings_.kind == 1 ? kReminderKind1 : kReminderKind2, kNoDoneCommand);
        const bool inTheAir = settings_.someInTheAir != 0;
        const bool short_ = settings_.someShortOfFuel != 0;
        if (inTheAir && short_) {
            PlayMedia(kInTheAirNote, kNoDoneCommand);
            PlayMedia(kShortFuelNote, kInputReady);
            return;
        }
        if (inTheAir) {
            PlayMedia(kInTheAirNote, kInputReady);
            return;
        }
        if (short_) {
            PlayMedia(kShortFuelNote, kInputReady);
            return;
        }
    }
    OnMediaDone(kInputReady);
}

// ---- Presses ---------------------------------------------------------------------------------

int AirShowPane::HandleMouseDown(const XEvent &event) {
    const XPoint where = event.GetWhere();
    if (mode_ == kNoMode) {
        for (FWButton *button :
             {exitButton_.get(), static_cast<FWButton *>(exploreButton_.get())}) {
            if (button != nullptr && button->IsVisible() && button->HitTest(where)) {
                introInterrupted_ = 1;
            }
        }
    }
    if (growSlideOpen_ != 0) {
        return XLayerPane::HandleMouseDown(event);
    }
    StopMedia(1);
    StopSpeech(0);
    if (toolTips_) {
        toolTips_->OnMouseDown(where);
    }
    if (helpPlaying_ != 0) {
        ShowSequenceAnimation(false);
        return 1;
    }
    if (const int handled = XLayerPane::HandleMouseDown(event); handled != 0) {
        return handled;
    }
    if (game_ && game_->GetState() == AirGame::kReplaying) {
        ::PostCommand(this, mode_ == kExplore ? kStop : kNext);
        return 1;
    }
    if (flightLog_ != nullptr && flightLog_->IsLocked()) {
        ::PostCommand(flightLog_, kFinishShow);
        return 1;
    }
    return 0;
}
