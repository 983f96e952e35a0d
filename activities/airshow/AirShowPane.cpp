#include "activities/airshow/AirShowPane.h"

#include "activities/airshow/AFlightLog.h"
#include "activities/airshow/AGameCommandList.h"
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
#include "activities/services/GrossSlide.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/Random.h"
#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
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
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"
#include "game/FWToolTips.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <array>

using namespace airshowlayout;

namespace {

constexpr int32_t kGameIdleSignal = 7;
constexpr int32_t kClearanceSignal = 8;

} // namespace

// ---- Construction ----------------------------------------------------------------------------

AirShowPane::AirShowPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kTimerMs) {}

AirShowPane::~AirShowPane() {
    // Open dialogs go first, while the scene they stand on lives.
    dialogs_.DeleteAll();
    game_.reset();
    fleet_.DeleteScheduleBoard();
    problemManager_.reset();
    // The tips point at the buttons: the manager goes before them.
    toolTips_.reset();
    busyCursor_.reset();
    fleet_.Delete();
}

void AirShowPane::BuildPane(const XModuleLayers &layers) {
    Initialize(layers.background, layers.staticLayer, layers.animation);
}

void AirShowPane::Initialize(XBackgroundLayer *background, XLayer *, XAnimationLayer *animation) {
    backgroundLayer_ = background;
    animationLayer_ = animation;
    BuildIslandAnimations(animation);
    SetScheduleView(false);

    game_ = std::make_unique<AirGame>(this);
    buttons_.Build();
    toolTips_ = FWToolTips::MakeManager();
    buttons_.AddTips();
    if (CAdultPrefs().GetEnableToolTips() == 0) {
        toolTips_->Disable();
    }
    buttons_.BuildHangar();

    StartAmbientAnims(kAmbientAnims);
    SetAmbientInterval(kAmbientShortestMs, kAmbientLongestMs);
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
    return files_.RunSaveDialog(std::move(thumbnail));
}

std::unique_ptr<XInFileStream> AirShowPane::RunOpen() {
    return files_.RunOpenDialog();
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
    speech_.Stop(0);
    speech_.StopEngineSound();
    fleet_.SendHome();
    if (ALighthouse *lighthouse = buttons_.GetLighthouse()) {
        lighthouse->TurnOff();
    }
}

void AirShowPane::Pause() {
    Suspend();
    if (game_) {
        game_->Suspend();
    }
    fleet_.SilenceSounds();
    if (IsPlayingMedia(0)) {
        StopMedia(1);
    }
    speech_.Stop(0);
}

void AirShowPane::Resume() {
    XTimer::Resume();
    if (game_) {
        game_->Resume();
    }
    fleet_.RestoreSounds();
}

void AirShowPane::BeginBusy() {
    if (!busyCursor_) {
        busyCursor_ = std::make_unique<XBusyCursor>(fw::kWaitCursor);
    }
}

void AirShowPane::EndBusy() {
    busyCursor_.reset();
    if (platform::Host *host = platform::GetHost()) {
        host->SetCursor(kArrowCursor);
    }
}

void AirShowPane::SetScheduleView(bool on) {
    buttons_.ShowLighthouse(!on);
    if (backgroundLayer_ != nullptr) {
        backgroundLayer_->SetPictureID(on ? kScheduleBackground : kBackground);
    }
}

void AirShowPane::HideControls() {
    fleet_.ShowPlaneButtons(false);
    fleet_.ShowActionButtons(false);
    buttons_.SetPlaybackButtons(0);
}

void AirShowPane::ResetControls(bool planesOn) {
    fleet_.HidePlaneButtons();
    HideControls();
    fleet_.ShowPlaneButtons(planesOn);
    buttons_.SetPlaybackButtons(1);
}

void AirShowPane::BuildChallengeScene() {
    buttons_.BuildNextButton();
    fleet_.Build(session_.mode == kExplore);
    fleet_.ShowFuelGauges(session_.settings.fuelLimited != 0);
    HideControls();
    fleet_.ShowTaskList(game_->GetTaskList());
}

void AirShowPane::SetUpProblem(CProblem *problem) {
    auto *airProblem = dynamic_cast<AirShowProblem *>(problem);
    if (airProblem == nullptr) {
        return;
    }
    session_.SetUp(*airProblem);
    ForgetTaskList();
    game_->StartProblem(*airProblem);
}

void AirShowPane::ForgetTaskList() {
    // The game is about to replace its task list: the board and any schedule dialog, even one
    // still sliding out, let go of the old one's tasks before a redraw could reach them.
    fleet_.ShowTaskList(nullptr);
    dialogs_.DeleteSchedules();
}

void AirShowPane::NextProblem() {
    StopAll();
    buttons_.EnableHangarButton(false);
    if (problemManager_) {
        SetUpProblem(problemManager_->NextProblem(session_.Score()));
    }
    XTimer::Resume();
}

void AirShowPane::StopPlayback() {
    StopAll();
    game_->SkipToEnd(false);
    ResetControls(session_.mode == kExplore);
    XTimer::Resume();
}

void AirShowPane::FadeScreen() {
    ScreenFader fader(GetWindow(), kFadeMs);
    Invalidate(0);
}

void AirShowPane::EnterChallengeMode() {
    StopAll();
    buttons_.ShowHelpButtons(false);
    Update();
    if (session_.mode != kNoMode) {
        FadeScreen();
    }
    game_->SetState(AirGame::kIdle);
    dialogs_.CloseFlightLog();
    fleet_.Delete();
    buttons_.DeleteExploreButtons();
    buttons_.DeleteNextButton();
    buttons_.GetChallengeSign()->SetVisible(true);
    buttons_.GetButton(kGrowSlide)
        ->SetState(AirSceneButtons::GrowSlidesAllowed() ? FWButton::kNormal : FWButton::kHidden,
                   true);
    buttons_.EnableHangarButton(false);
    buttons_.SetPlaybackButtons(0);
    session_.mode = kChallenge;
    buttons_.SelectMode(false);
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
    buttons_.GetChallengeSign()->SetVisible(false);
    buttons_.GetButton(kGrowSlide)->SetState(FWButton::kHidden, true);
    buttons_.GetButton(kHelp)->SetState(FWButton::kNormal, true);
    session_.mode = kExplore;
    buttons_.SelectMode(true);
    problemManager_.reset();
    buttons_.DeleteNextButton();
    buttons_.BuildExploreButtons();
    fleet_.Build(true);
    fleet_.ShowPlaneButtons(true);
    fleet_.ShowFuelGauges(true);
    fleet_.ShowActionButtons(false);
    files_.UpdateOpenButton();
    files_.UpdateSaveButton();
    buttons_.SetPlaybackButtons(0);
    buttons_.EnableHangarButton(true);
    SetScheduleFull(0);
    ForgetTaskList();
    game_->NewGame();
    fleet_.ShowTaskList(game_->GetTaskList());
    session_.ResetSettings();
    game_->Resume();
    XTimer::Resume();
    FlushInput(0);
    EndBusy();
    ResumeAmbient();
}

// ---- Pane services ---------------------------------------------------------------------------

void AirShowPane::Fire() {
    speech_.SpeakNext();
    fleet_.Step();
}

uint32_t AirShowPane::GetMsUntilDue(uint32_t now) {
    if (speech_.GetQueue().empty() && !fleet_.AnyStepping()) {
        return UINT32_MAX;
    }
    return XTimer::GetMsUntilDue(now);
}

void AirShowPane::SayEvent(int32_t event, int32_t plane, int32_t value) {
    speech_.SayEvent(event, plane, value);
}

void AirShowPane::OnPlaneEvent(int32_t event, int32_t plane, int32_t value, int32_t) {
    PlaneAnimation *animation = fleet_.GetPlane(plane);
    FuelGauge *gauge = fleet_.GetFuelGauge(plane);
    switch (event) {
    case 5:
        OnEngineSignal(plane, value);
        break;
    case 6: {
        const int32_t state = game_ ? game_->GetState() : 0;
        if ((state == AirGame::kPlayingShow || state == AirGame::kApplyingShow) &&
            dialogs_.GetSimulator() != nullptr) {
            dialogs_.GetSimulator()->SetFuel(plane, value);
        }
        if (gauge != nullptr) {
            gauge->SetFuel(value);
        }
        break;
    }
    case 7: {
        speech_.SayEvent(AirShowSpeech::kRanDry, plane, 0);
        if (animation != nullptr) {
            animation->OnPlaneEvent(7, 0);
        }
        if (gauge != nullptr) {
            gauge->StartFlashing();
        }
        const int32_t taken = game_ ? game_->GetTaken() : 0;
        if (session_.mode == kExplore && taken > 0) {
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
            buttons_.SetPlaybackButtons(2);
            buttons_.EnableHangarButton(false);
        } else {
            ResumeAmbient();
            buttons_.SetPlaybackButtons(1);
            buttons_.EnableHangarButton(true);
        }
    } else if (kind == kClearanceSignal) {
        if (ALighthouse *lighthouse = buttons_.GetLighthouse()) {
            lighthouse->SetBeam(static_cast<int16_t>(value));
        }
    }
}

void AirShowPane::PressCommandButton(uint32_t kind, int32_t value) {
    if (AirButton *button = fleet_.CommandButton(kind, value)) {
        button->SetState(FWButton::kPressed, true);
    }
}

void AirShowPane::HideCommandButton(uint32_t kind, int32_t value) {
    if (AirButton *button = fleet_.CommandButton(kind, value)) {
        button->SetState(FWButton::kHidden, true);
    }
}

void AirShowPane::RefreshSchedule() {
    if (AScheduleBoard *board = fleet_.GetScheduleBoard()) {
        board->Refresh();
    }
    files_.UpdateSaveButton();
}

void AirShowPane::SetScheduleFull(int32_t full) {
    ARecordingIndicator *indicator = buttons_.GetRecordingIndicator();
    if (indicator == nullptr) {
        return;
    }
    if (full != 0 && !indicator->IsFull()) {
        PlayMedia(kScheduleFullMedia, kNoDoneCommand);
    }
    indicator->SetFull(full != 0);
}

void AirShowPane::OnFlightEnded(bool solved) {
    if (game_) {
        game_->Suspend();
    }
    AFlightLog *log = dialogs_.GetFlightLog();
    if (log != nullptr) {
        log->LockEditing();
        if (solved) {
            log->DimButtons();
        } else {
            log->ResetButtons();
        }
    }
    if (session_.mode == kChallenge) {
        if (!solved) {
            if (AScheduleDialog *schedule = dialogs_.GetSchedule()) {
                schedule->EnableDrag();
            }
            PlayMedia(session_.settings.kind == 2 ? kFailedKind2 : kFailedKind1, kFailedDone);
            if (log != nullptr) {
                log->EnableEditing();
            }
            buttons_.ShowHelpButtons(true);
        } else {
            if (log != nullptr) {
                PlayMedia(kSolvedMedia, kSolvedDone);
            }
            session_.settings.solved = 1;
        }
    } else if (session_.mode == kExplore) {
        if (log != nullptr) {
            log->EnableEditing();
        }
        buttons_.ShowHelpButtons(true);
    }
}

void AirShowPane::OnPlaybackEnded() {
    Update();
    Delay(kReplayEndDelayMs);
    HandleCommand(kNext, this);
}

AirGameFlightLog *AirShowPane::GetFlightLog() {
    return dialogs_.GetFlightLog();
}

AirGameSchedule *AirShowPane::GetScheduleDialog() {
    return dialogs_.GetSchedule();
}

AirGameSimulator *AirShowPane::GetSimulator() {
    return dialogs_.GetSimulator();
}

FWButton *AirShowPane::GetButton(int32_t command) const {
    if (command == kRefuel) {
        return fleet_.GetRefuelButton();
    }
    return buttons_.GetButton(command);
}

// ---- Commands ------------------------------------------------------------------------------

void AirShowPane::CountSolvedProblem() {
    if (session_.mode == kChallenge && session_.settings.solved != 0 && problemManager_) {
        problemManager_->NextProblem(session_.Score());
    }
}

void AirShowPane::CloseSchedule() {
    BeginBusy();
    if (AScheduleBoard *board = fleet_.GetScheduleBoard()) {
        board->HideAll(true);
        Update();
    }
    game_->Suspend();
    dialogs_.CloseAll();
    SetScheduleView(false);
    if (session_.mode == kExplore) {
        ::PostCommand(this, kShowOnScene);
        buttons_.ShowExploreButtons(true);
        files_.UpdateOpenButton();
        files_.UpdateSaveButton();
    }
}

void AirShowPane::ShowOnScene() {
    ForgetTaskList();
    game_->RebuildTracker();
    if (session_.mode == kChallenge) {
        BuildChallengeScene();
    } else if (session_.mode == kExplore) {
        HideControls();
        fleet_.SetGaugesVisible(true, true);
    }
    fleet_.ShowTaskList(game_->GetTaskList());
    if (session_.helpPlaying == 0) {
        game_->Restart();
    }
    if (session_.mode == kChallenge) {
        buttons_.ShowHelpButtons(true);
    }
    XTimer::Resume();
}

void AirShowPane::OpenSchedule() {
    if (session_.introInterrupted != 0 || session_.helpPlaying != 0 || session_.leaving != 0) {
        session_.introInterrupted = 0;
        session_.helpPlaying = 0;
        session_.leaving = 0;
        return;
    }
    BeginBusy();
    SetScheduleView(true);
    dialogs_.OpenSchedule();
}

void AirShowPane::OpenExploreLog() {
    BeginBusy();
    StopAll();
    SetScheduleView(true);
    HideControls();
    buttons_.ShowExploreButtons(false);
    if (AScheduleBoard *board = fleet_.GetScheduleBoard()) {
        board->HideAll(true);
    }
    fleet_.SetGaugesVisible(false, false);
    dialogs_.OpenExploreLog(kExploreLogRows);
    XTimer::Resume();
}

void AirShowPane::ClearScene() {
    StopAll();
    fleet_.Delete();
    buttons_.DeleteNextButton();
    buttons_.SetPlaybackButtons(0);
    game_->SetState(AirGame::kIdle);
    CloseSchedule();
}

void AirShowPane::OnSimulatorIn() {
    AFlightLog *log = dialogs_.GetFlightLog();
    if (session_.mode == kChallenge) {
        if (session_.settings.showId != 0 &&
            FindResourceInChain(kShowResourceType, session_.settings.showId) != 0) {
            AGameCommandList &commands = game_->GetQueue();
            ReadGameResource(commands, session_.settings.showId);
            if (log != nullptr) {
                log->FillFromCommands(commands);
            }
            commands.Clear();
        }
        OnMediaDone(kSimulatorIn);
    }
    buttons_.ShowHelpButtons(true);
    if (session_.mode == kExplore && dialogs_.GetFlightLog() != nullptr) {
        dialogs_.GetFlightLog()->FillFromCommands(game_->GetQueue());
    }
    EndBusy();
}

void AirShowPane::OnLevelChanged() {
    ClearScene();
    OnMediaDone(kWaitThenNext);
}

void AirShowPane::StartHelp() {
    XBusyCursor busy(fw::kWaitCursor);
    StopAll();
    fleet_.SilenceSounds();
    session_.helpPlaying = 1;
    RewindSequenceAnimation();
    ShowSequenceAnimation(true);
    FadeScreen();
    if (session_.mode == kChallenge) {
        PlayMedia(kChallengeHelp, kChallengeHelpDone);
        return;
    }
    if (session_.mode == kExplore) {
        if (AFlightLog *log = dialogs_.GetFlightLog()) {
            log->ProcessCommand(kCloseSchedule, this);
        }
        PlayMedia(kExploreHelp, kExploreHelpDone);
    }
}

void AirShowPane::EndHelp(bool stopPlayback) {
    {
        XBusyCursor busy(fw::kWaitCursor);
        ShowSequenceAnimation(false);
        FadeScreen();
    }
    if (stopPlayback) {
        StopPlayback();
    }
    XTimer::Resume();
    game_->Resume();
    session_.helpPlaying = 0;
}

void AirShowPane::Exit() {
    CountSolvedProblem();
    session_.leaving = 1;
    RunPostedCallbacks();
    if (XApplication *app = XApplication::GetApplication()) {
        app->GoToModule(kIslandModule);
    }
}

// ---- The command table -------------------------------------------------------------------

const AirShowPane::CommandRoute *AirShowPane::FindRoute(int32_t command) {
    static constexpr std::array<CommandRoute, 19> kRoutes{{
        {kExit, &AirShowPane::Exit},
        {kChallengeMode, &AirShowPane::EnterChallengeMode},
        {kExploreMode, &AirShowPane::OnExploreMode},
        {kRefuel, &AirShowPane::OnRefuel},
        {kNextProblem, &AirShowPane::NextProblem},
        {kCloseSchedule, &AirShowPane::CloseSchedule},
        {kShowOnScene, &AirShowPane::ShowOnScene},
        {kEnterExplore, &AirShowPane::EnterExploreMode},
        {kOpenSchedule, &AirShowPane::OpenSchedule},
        {kNext, &AirShowPane::OnNext},
        {kHelp, &AirShowPane::StartHelp},
        {kFlightLog, &AirShowPane::OpenExploreLog},
        {kNewShow, &AirShowPane::OnNewShow},
        {kPlay, &AirShowPane::OnPlay},
        {kStop, &AirShowPane::OnStop},
        {kHangar, &AirShowPane::OnHangar},
        {kSimulatorIn, &AirShowPane::OnSimulatorIn},
        {kFlightLogClosed, &AirShowPane::OnFlightLogClosed},
        {kHangarClosed, &AirShowPane::OnHangarClosed},
    }};
    const auto found =
        std::find_if(kRoutes.begin(), kRoutes.end(),
                     [command](const CommandRoute &r) { return r.command == command; });
    return found != kRoutes.end() ? &*found : nullptr;
}

int AirShowPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    const bool plane = command >= kPlaneButton && command < kPlaneButton + kAirShowPlaneCount;
    const bool level = command >= kLevelButton && command < kLevelButton + AirFleet::kLevelCount;
    const bool trick = command >= kTrickButton && command < kTrickButton + AirFleet::kTrickCount;
    if (plane || level || trick) {
        OnPlaneControl(command);
        return 1;
    }
    if (growSlide_.HandleCommand(command) || files_.HandleCommand(command)) {
        return 1;
    }
    if (const CommandRoute *route = FindRoute(command)) {
        (this->*route->handle)();
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

void AirShowPane::OnPlaneControl(int32_t command) {
    const bool level = command >= kLevelButton && command < kLevelButton + AirFleet::kLevelCount;
    const bool trick = command >= kTrickButton && command < kTrickButton + AirFleet::kTrickCount;
    if ((level || trick) && fleet_.AnyPlaneSelected()) {
        fleet_.ForEachSelectedPlane([this](int32_t plane) { game_->AddPlaneToPending(plane); });
        game_->AddCommand(level ? 2 : 9,
                          static_cast<uint16_t>(command - (level ? kLevelButton : kTrickButton)));
    }
    fleet_.ShowActionButtons(fleet_.AnyPlaneSelected());
}

void AirShowPane::OnExploreMode() {
    StopAll();
    fleet_.Delete();
    buttons_.DeleteNextButton();
    CountSolvedProblem();
    HandleCommand(kCloseSchedule, this);
    ::PostCommand(this, kEnterExplore);
}

void AirShowPane::OnRefuel() {
    fleet_.ForEachSelectedPlane([this](int32_t plane) { game_->AddPlaneToPending(plane); });
    game_->AddCommand(4, 0);
    fleet_.ShowActionButtons(fleet_.AnyPlaneSelected());
}

void AirShowPane::OnNext() {
    ClearScene();
    if (session_.settings.solved != 0) {
        MaybeAwardClue(kWaitThenNext, 0);
    } else {
        OnMediaDone(kWaitThenNext);
    }
}

void AirShowPane::OnNewShow() {
    StopAll();
    ForgetTaskList();
    game_->NewGame();
    fleet_.ShowTaskList(game_->GetTaskList());
    files_.UpdateSaveButton();
    ResetControls(true);
    SetScheduleFull(0);
    XTimer::Resume();
    game_->Resume();
}

void AirShowPane::OnPlay() {
    FWButton *next = buttons_.GetButton(kNext);
    if (session_.mode != kExplore && next != nullptr) {
        next->SetState(FWButton::kNormal, true);
    }
    StopAll();
    game_->Restart();
    HideControls();
    buttons_.SetPlaybackButtons(2);
    XTimer::Resume();
    buttons_.SetPlaybackButtons(2);
}

void AirShowPane::OnStop() {
    FWButton *next = buttons_.GetButton(kNext);
    if (session_.mode != kExplore && next != nullptr) {
        next->SetState(FWButton::kNormal, true);
    }
    StopPlayback();
    buttons_.SetPlaybackButtons(1);
}

void AirShowPane::OnHangar() {
    StopPlayback();
    session_.gaugesCovered = true;
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(0);
    }
    dialogs_.OpenHangar();
}

void AirShowPane::OnFlightLogClosed() {
    EndBusy();
    if (session_.mode == kExplore) {
        if (!game_->IsQueueFull()) {
            SetScheduleFull(0);
        }
        ResumeAmbient();
    }
}

void AirShowPane::OnHangarClosed() {
    dialogs_.ForgetHangar();
    session_.gaugesCovered = false;
    if (FuelGauge *gauge = fleet_.GetFuelGauge(5)) {
        gauge->Invalidate(true);
    }
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(1);
    }
    fleet_.ShowPlaneButtons(true);
    game_->Resume();
    XTimer::Resume();
    ResumeAmbient();
}

// ---- Media done ------------------------------------------------------------------------------

void AirShowPane::OnMediaDone(int32_t doneCommand) {
    const bool explore = session_.mode == kExplore;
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
        if (!explore && session_.firstProblemIntroPending != 0) {
            PlayMedia(kFirstProblemIntro, kAfterFirstIntro);
            session_.firstProblemIntroPending = 0;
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
        if (AFlightLog *log = dialogs_.GetFlightLog()) {
            log->UnlockEditing();
            log->ResetButtons();
        }
        break;
    default:
        break;
    }
}

void AirShowPane::AfterFirstIntro() {
    if (session_.mode != kExplore) {
        if (auto *log = dynamic_cast<AQAFlightLog *>(dialogs_.GetFlightLog())) {
            if (FWButton *hint = log->GetHintButton()) {
                hint->SetState(FWButton::kDimmed, true);
            }
        }
        if (session_.hintIntroSaid == 0 && problemManager_ && problemManager_->GetLevel() == 0) {
            session_.hintIntroSaid = 1;
            PlayMedia(kHintIntro, kAfterHint);
            return;
        }
    }
    AfterHint();
}

void AirShowPane::AfterHint() {
    const AirShowSession::ProblemSettings &settings = session_.settings;
    if (session_.mode != kExplore && session_.growSlideOpen == 0) {
        if (session_.fuelIntroSaid == 0 && settings.fuelLimited != 0) {
            session_.fuelIntroSaid = 1;
            PlayMedia(kFuelIntro, kNoDoneCommand);
        }
        if (session_.kind2IntroSaid == 0 && settings.kind == 2) {
            session_.kind2IntroSaid = 1;
            PlayMedia(kKind2Intro, kNoDoneCommand);
        }
        PlayMedia(settings.kind == 1 ? kReminderKind1 : kReminderKind2, kNoDoneCommand);
        const bool inTheAir = settings.someInTheAir != 0;
        const bool short_ = settings.someShortOfFuel != 0;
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
    if (session_.mode == kNoMode) {
        for (FWButton *button : {buttons_.GetButton(kExit), buttons_.GetButton(kExploreMode)}) {
            if (button != nullptr && button->IsVisible() && button->HitTest(where)) {
                session_.introInterrupted = 1;
            }
        }
    }
    if (session_.growSlideOpen != 0) {
        return XLayerPane::HandleMouseDown(event);
    }
    StopMedia(1);
    speech_.Stop(0);
    if (toolTips_) {
        toolTips_->OnMouseDown(where);
    }
    if (session_.helpPlaying != 0) {
        ShowSequenceAnimation(false);
        return 1;
    }
    if (const int handled = XLayerPane::HandleMouseDown(event); handled != 0) {
        return handled;
    }
    if (game_ && game_->GetState() == AirGame::kReplaying) {
        ::PostCommand(this, session_.mode == kExplore ? kStop : kNext);
        return 1;
    }
    AFlightLog *log = dialogs_.GetFlightLog();
    if (log != nullptr && log->IsLocked()) {
        ::PostCommand(log, kFinishShow);
        return 1;
    }
    return 0;
}
