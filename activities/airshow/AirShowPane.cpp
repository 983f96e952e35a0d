/*
 * Builds the Air Show scene and passes control between its pieces. Initialize sets the layers,
 * then makes the game, the buttons and their tips. After that, commands, finished media and
 * presses go to the airshowsteps functions, while the timer's firings move the speech queue and
 * the fleet. StopAll, Pause and Resume act on the timer, game, sounds and planes together, and
 * SetUpProblem hands a new problem to the session and the game in a fixed order.
 */
#include "activities/airshow/AirShowPane.h"

#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/log/AFlightLog.h"
#include "activities/airshow/problems/AirShowProblem.h"
#include "activities/airshow/scene/ALighthouse.h"
#include "activities/airshow/scene/AirButton.h"
#include "activities/services/problems/CProblemManager.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XStopWatch.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XStaticLayer.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XPixelMap.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"
#include "game/FWToolTips.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/CToolTipManager.h"

#include <memory>
#include <utility>

using namespace airshowlayout;

// ---- Construction ----------------------------------------------------------------------------

AirShowPane::AirShowPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kTimerMs) {}

AirShowPane::~AirShowPane() {
    // Open dialogs go first, while the scene they stand on lives.
    dialogs_.DeleteAll();
    // The game was given a pointer to reports_, which is declared after game_ and so would be
    // destroyed before it. Resetting the game here ends it while that object still exists.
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
    // The background layer must be stored before this call, because SetScheduleView skips the
    // picture when the layer is null.
    SetScheduleView(false);

    game_ = std::make_unique<AirGame>(&reports_);
    buttons_.Build();
    // The manager has to exist before the buttons add their tips to it.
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
    // Without a host the key counts as not pressed.
    return host != nullptr && host->IsKeyDown(platform::VK_MENU);
}

std::unique_ptr<XOutFileStream> AirShowPane::RunSave(std::unique_ptr<XPixelMap> thumbnail) {
    return files_.RunSaveDialog(std::move(thumbnail));
}

std::unique_ptr<XInFileStream> AirShowPane::RunOpen() {
    return files_.RunOpenDialog();
}

void AirShowPane::ShowFileFailure(int32_t textId) {
    // An id of 0 means there is nothing to tell, so no alert appears.
    if (textId != 0) {
        ShowTextAlert(2, 1, textId);
    }
}

int32_t AirShowPane::GetVisitCount() const {
    const FFarwindApp *app = GetFarwindApp();
    // Without the application the visit counts as the first.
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

// Leaves the planes where they are and only silences them, so that Resume can restore their
// sounds. Media that was playing and queued sentences are stopped, and Resume does not start them
// again.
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
    // Named explicitly because this method overrides the timer's Resume; an unqualified call would
    // call itself without end.
    XTimer::Resume();
    if (game_) {
        game_->Resume();
    }
    fleet_.RestoreSounds();
}

// Calls do not nest: a second one keeps the cursor already made, and a single EndBusy removes it.
void AirShowPane::BeginBusy() {
    if (!busyCursor_) {
        busyCursor_ = std::make_unique<XBusyCursor>(fw::kWaitCursor);
    }
}

void AirShowPane::EndBusy() {
    busyCursor_.reset();
    // The arrow is set at once, after the busy cursor object is gone.
    if (platform::Host *host = platform::GetHost()) {
        host->SetCursor(kArrowCursor);
    }
}

void AirShowPane::SetScheduleView(bool on) {
    // The lighthouse shows only with the scene's background, so both change together here.
    buttons_.ShowLighthouse(!on);
    if (backgroundLayer_ != nullptr) {
        backgroundLayer_->SetPictureID(on ? kScheduleBackground : kBackground);
    }
}

void AirShowPane::SetUpProblem(CProblem *problem) {
    // The cast also gives null for a problem of another kind, which then leaves session and game
    // untouched.
    auto *airProblem = dynamic_cast<AirShowProblem *>(problem);
    if (airProblem == nullptr) {
        return;
    }
    // The session takes the problem's settings before the game starts on it. The old task list
    // must be let go before StartProblem, while its tasks still exist. The game must already have
    // been made by Initialize.
    session_.SetUp(*airProblem);
    ForgetTaskList();
    game_->StartProblem(*airProblem);
}

void AirShowPane::SetProblemManager(std::unique_ptr<CProblemManager> manager) {
    problemManager_ = std::move(manager);
}

void AirShowPane::ForgetTaskList() {
    // The game is about to replace its task list: the board and any schedule dialog, even one
    // still sliding out, let go of the old one's tasks before a redraw could reach them.
    fleet_.ShowTaskList(nullptr);
    // Deleted outright rather than slid out, since a dialog still sliding could draw the old
    // tasks.
    dialogs_.DeleteSchedules();
}

// ---- Pane services ---------------------------------------------------------------------------

void AirShowPane::Fire() {
    speech_.SpeakNext();
    fleet_.Step();
}

uint32_t AirShowPane::GetMsUntilDue(uint32_t now) {
    // Either a waiting sentence or one stepping plane keeps the usual period. UINT32_MAX stands
    // for no wake-up at all, so whatever queues a sentence or starts a plane must come from an
    // event that wakes the loop.
    if (speech_.GetQueue().empty() && !fleet_.AnyStepping()) {
        return UINT32_MAX;
    }
    return XTimer::GetMsUntilDue(now);
}

FWButton *AirShowPane::GetButton(int32_t command) const {
    // The refuel button belongs to the fleet, not to the scene's buttons, so it is looked up
    // there.
    if (command == kRefuel) {
        return fleet_.GetRefuelButton();
    }
    return buttons_.GetButton(command);
}

// ---- Commands and media done (their tables: AirShowPaneCommands.cpp) --------------------------

int AirShowPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    // The pane's own table comes first; a command goes on to the base class only when the table
    // has no step for it.
    if (airshowsteps::RunCommand(*this, command)) {
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

void AirShowPane::OnMediaDone(int32_t doneCommand) {
    // The result is dropped, so a done command with no step in the table simply passes.
    airshowsteps::RunDone(*this, doneCommand);
}

void AirShowPane::OnLevelChanged() {
    airshowsteps::ChangeLevel(*this);
}

// ---- Presses (the rule: AirShowPaneCommands.cpp) -------------------------------------------

int AirShowPane::HandleMouseDown(const XEvent &event) {
    // The press rule's answer is final: the base class is not asked when it returns zero.
    return airshowsteps::RunPress(*this, event);
}
