/*
 * Builds the pane from its parts and passes most calls straight on to them, keeping for itself the
 * run's timer, the machine drag and the waiting flags of the action queue. SetUp has to run before
 * anything is shown, because it makes the grids, controls, actors and animation manager that the
 * refresh methods use. During a run, Fire suspends the timer and queues one generation, the queue
 * shows it, and ResumeRunTimer starts the clock again. A media sequence or an animation batch
 * holds the queue back until its done callback clears the flag and continues with the next action.
 * The model is the shared state: changes are made there first, and the Refresh, Update and Show
 * methods then bring the picture into line with it.
 */
#include "activities/stadium/JStadiumPane.h"

#include "activities/services/pieces/FOdometer.h"
#include "activities/services/problems/CProblemManager.h"
#include "activities/services/slides/GrossSlide.h"
#include "activities/stadium/animation/SAnimationManager.h"
#include "activities/stadium/animation/SClassicScriptList.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/XEvent.h"
#include "framework/core/XInStream.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/CRemapBackgroundLayer.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XStaticLayer.h"
#include "framework/display/XTracker.h"
#include "framework/media/XPixelMap.h"
#include "framework/sound/CSoundData.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"
#include "platform/Clock.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <string>

using namespace stadiumids;
using namespace stadiumlayout;

namespace {

constexpr int32_t kAmbientAnims[] = {103002, 830010, 830043};
// Milliseconds: the ambient animations get an interval between 70 seconds and two minutes.
constexpr int32_t kAmbientShortestMs = 70000;
constexpr int32_t kAmbientLongestMs = 120000;

} // namespace

JStadiumPane::JStadiumPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kTimerMs, 1) {
    LoadTransitionAnimTable();
}

// The services are deleted by hand here, while every member part is still alive; the parts
// themselves go after the body, in reverse order of declaration. The actors go before the manager
// of their animations.
JStadiumPane::~JStadiumPane() {
    stage_.DeleteOdometer();
    actors_.Delete();
    actors_.DeleteManager();
    stage_.DeleteServices();
    problem_.SetManager(nullptr);
    guide_.Delete();
    setUps_.Delete();
    // The mixes of the last run keep their sounds cached; nothing plays them once the pane goes.
    ClearSoundDataCache();
}

// ---- Set-up ---------------------------------------------------------------------------------

void JStadiumPane::BuildPane(const XModuleLayers &layers) {
    // A background layer of another class becomes null through the cast, and SetUp then leaves out
    // the remaps and the background picture.
    SetUp(dynamic_cast<CRemapBackgroundLayer *>(layers.background), layers.staticLayer,
          layers.animation);
}

// The order matters: the grids must exist before the current one is cleared, the tool tips before
// the controls and palette that receive them, and the actors' manager before the carrier that is
// given it. RefreshAll comes after all of these because it touches the palette, the cells and the
// controls.
void JStadiumPane::SetUp(CRemapBackgroundLayer *background, XLayer *staticLayer,
                         XAnimationLayer *animation) {
    BuildIslandAnimations(animation);
    model_.MakeGrids();
    model_.Problem().Judging();
    stage_.SetLayers(background, staticLayer, animation);
    problem_.SetLayers(background, animation);
    if (background != nullptr) {
        background->ClearRemaps();
        background->SetPictureID(kBackground);
    }
    stage_.MakeToolTips();
    CAdultPrefs adult;
    if (adult.GetEnableToolTips() == 0) {
        stage_.GetToolTips()->Disable();
    }
    model_.Visit().SetSavingAllowed(adult.GetAllowSaving());
    CUserPrefs child(&GetUserPrefs());
    model_.Visit().SetGrowSlidesAllowed(child.GetAllowGrowSlides());
    controls_.Make(this, animation, stage_.GetToolTips());
    palette_.SetUp(animation, stage_.GetToolTips());
    stage_.MakeOdometer();
    actors_.Make(animation, *this);
    carrier_.SetLayers(animation, actors_.GetManager());
    // The run is cleared first so that the odometer, made just above, shows the cleared count.
    model_.ClearRun();
    ShowStepCount();
    // Kind 0 stands for no kind chosen yet: UpdatePalette then removes the palette instead of
    // building one.
    model_.SetKind(0);
    model_.GetCurrent()->ClearAll();
    setUps_.MakeFolder();
    RefreshAll();
    StartAmbientAnims(kAmbientAnims);
    SetAmbientInterval(kAmbientShortestMs, kAmbientLongestMs);
}

// ---- Cells ----------------------------------------------------------------------------------

void JStadiumPane::RefreshCell(int32_t cell) {
    actors_.Show(cell, model_.GetCurrent());
}

void JStadiumPane::RefreshCells() {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        RefreshCell(cell);
    }
    // This must follow the loop, since it replaces pictures the loop has just set. It applies only
    // to a problem at step 0; from the first step on the cells keep what the actors show.
    if (model_.GetMode() == StadiumModel::kProblems && model_.GetStepCount() == 0) {
        ShowMachinePictures();
    }
}

void JStadiumPane::ShowMachinePictures() {
    // The loop below indexes fixedCells by cell, so a table shorter than the grid would be read
    // past its end.
    if (model_.GetCurrent() == nullptr ||
        model_.Problem().GetData().fixedCells.size() < static_cast<size_t>(kCellCount)) {
        return;
    }
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const FSM *machine = model_.GetCurrent()->CellMachine(cell);
        // A seat without a machine, or with a space in the problem's table, keeps the picture
        // RefreshCell gave it.
        if (machine == nullptr ||
            model_.Problem().GetData().fixedCells[static_cast<size_t>(cell)] == ' ') {
            continue;
        }
        SManagedClassicAnimation *actor = actors_.Get(cell);
        actor->SetSpriteID(StadiumModel::MachinePicture(machine->GetMachine()));
    }
}

void JStadiumPane::RefreshAll() {
    UpdatePalette();
    RefreshCells();
    UpdateControls();
}

// ---- Run -----------------------------------------------------------------------------------

void JStadiumPane::Fire() {
    // OnAnimationsDone sets this flag again, so a tick that comes too early is dropped and not
    // saved up.
    if (model_.Flags().IsReadyForTick() == 0) {
        return;
    }
    // No further tick may arrive while this generation waits in the queue; ResumeRunTimer restarts
    // the clock.
    Suspend();
    // In run mode 2 the problem limits the run: with a stepLimit of 10, the tick that finds the
    // count at 10 stops the run and queues nothing.
    if (model_.Flags().GetRunMode() == 2 &&
        model_.GetStepCount() == model_.Problem().GetData().stepLimit) {
        StopRun();
        return;
    }
    run_.QueueGeneration();
    QueueAction(28);
    QueueAction(16);
    RunQueueLater();
}

// Ends the run but leaves the action queue alone, so entries already queued still get their turn.
void JStadiumPane::StopRun() {
    Suspend();
    model_.Flags().Stop();
    UpdateControls();
}

void JStadiumPane::ResumeRunTimer() {
    if (model_.Flags().GetRunMode() != 0) {
        // Counting starts afresh from now; otherwise the time spent showing the last generation
        // would count towards the interval and the next tick could come at once. A run stopped in
        // the meantime has mode 0 and stays suspended.
        SetLastFiring(platform::TickCount());
        Resume();
    }
}

// ---- Action queue ---------------------------------------------------------------------------

void JStadiumPane::QueueAction(int32_t code, int32_t first, int32_t second) {
    queue_.QueueAction(code, first, second);
}

void JStadiumPane::RunQueueLater() {
    PostCommand(this, kRunQueue);
    // Until StadiumCommands::Handle receives kRunQueue and clears this flag, the pane counts as
    // busy and new commands wait in the queue.
    queue_.SetCommandPosted(1);
}

void JStadiumPane::SkipFeedback() {
    queue_.SkipFeedback();
}

void JStadiumPane::RunNextAction() {
    queue_.RunNextAction();
}

void JStadiumPane::PlayMedia(int32_t mediaId, int32_t doneCommand) {
    if (doneCommand != kNoDoneCommand) {
        // Set before the sequence starts: a media that ends at once calls OnMediaDone, which
        // clears the flag, and setting it afterwards would leave the queue waiting for an end
        // already past.
        queue_.SetWaitingForMedia(1);
    }
    StartMediaSequence(mediaId, doneCommand);
}

void JStadiumPane::StartMediaSequence(int32_t mediaId, int32_t doneCommand) {
    PlayMediaSequence(mediaId, doneCommand, 0, nullptr, kUsualOrder);
}

void JStadiumPane::StopMediaSequences() {
    StopMedia(1);
}

void JStadiumPane::PlayMix(const std::vector<SMixChoice> &parts) {
    MixSounds(GetMixBuffer(), parts);
}

// Tells the manager that the batch is complete and holds the queue until the batch is done or
// cancelled.
void JStadiumPane::WaitForAnimations() {
    actors_.GetManager()->AllAdded();
    queue_.SetAnimating(1);
}

// ---- Animations -----------------------------------------------------------------------------

void JStadiumPane::OnAnimationsCancelled() {
    // Unlike a finished batch, a cancelled one neither allows the next tick nor continues the
    // queue from here.
    queue_.SetAnimating(0);
}

// Ends the fades before the next action can start new ones, then lets the timer tick again. While
// the pane is being left, the queue is not continued.
void JStadiumPane::OnAnimationsDone() {
    if (actors_.IsFading() != 0) {
        actors_.EndFades();
    }
    queue_.SetAnimating(0);
    model_.Flags().SetReadyForTick(1);
    if (model_.Visit().IsLeaving() == 0) {
        RunNextAction();
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

void JStadiumPane::TrackBegin(XTracker &tracker, const XEvent &event) {
    FarwindPane::TrackBegin(tracker, event);
    // Other trackers work for this pane too (the grow slide's topic list): only the
    // machine drag the pane started is its own.
    if (!drag_.IsDragging()) {
        return;
    }
    drag_.Begin(stage_.GetAnimationLayer(), event.GetWhere());
    XHideCursor();
    // Once the run has started a machine cannot simply be dropped, so the way back is pointed out
    // during the drag: the hint picture in free play, the rewind button's other look in a problem.
    if (model_.GetStepCount() > 0) {
        if (model_.GetMode() == StadiumModel::kFreePlay) {
            controls_.GetHintSprite()->SetVisible(true);
        } else if (FWButton *rewind = controls_.GetControl(kProblemRewindControl)) {
            rewind->ToggleAlternate();
        }
    }
}

void JStadiumPane::TrackMove(XTracker &tracker, const XEvent &event) {
    FarwindPane::TrackMove(tracker, event);
    drag_.Move(event.GetWhere());
}

void JStadiumPane::TrackEnd(XTracker &tracker, const XEvent &event) {
    FarwindPane::TrackEnd(tracker, event);
    if (!drag_.IsDragging()) {
        return;
    }
    if (model_.GetStepCount() > 0) {
        if (model_.GetMode() == StadiumModel::kFreePlay) {
            controls_.GetHintSprite()->SetVisible(false);
            if (model_.Visit().FirstFreeDropHint()) {
                run_.Refuse(kRunStartedInFreePlay);
            }
        } else if (FWButton *rewind = controls_.GetControl(kProblemRewindControl)) {
            // The second toggle undoes the one made in TrackBegin, so the two must stay paired.
            rewind->ToggleAlternate();
        }
    }
    // The drop is carried out while the drag still lives; End comes last because IsDragging is
    // what marks the tracker's calls as belonging to this drag.
    drag_.Drop(event.GetWhere());
    XShowCursor();
    drag_.End();
}

// ---- State setters --------------------------------------------------------------------------

void JStadiumPane::ShowStepCount() {
    if (FOdometer *odometer = stage_.GetOdometer()) {
        odometer->SetValue(model_.GetStepCount());
    }
}

// ---- Control states -------------------------------------------------------------------------

void JStadiumPane::UpdateControls() {
    const bool problems = model_.InProblemMode();
    const bool locked = StadiumControls::IsLocked(model_, slideHolder_);
    const bool idle = model_.Flags().GetRunMode() == 0 && model_.Flags().IsSolved() != 1;
    const int32_t steps = model_.GetStepCount();
    if (FFarwindApp *app = GetFarwindApp()) {
        // The switch to the adult options is open only while the controls are unlocked and nothing
        // runs or steps.
        app->AllowAdultSwitch(
            !locked && model_.Flags().GetRunMode() == 0 && model_.Flags().IsStepping() != 1 ? 1
                                                                                            : 0);
    }
    StadiumControls::Context context;
    context.steps = steps;
    context.locked = locked;
    context.setUpFound = setUps_.HasSavedSetUp();
    controls_.Update(model_, context);

    // A problem's palette is usable only before its first step, free play's at any step: at step 3
    // with the run idle, the first argument is false in a problem and true in free play.
    palette_.Update(idle && (!problems || steps < 1), locked);
    ShowSequenceAnimation(problems);
}

// ---- Palette --------------------------------------------------------------------------------

void JStadiumPane::UpdatePalette() {
    // Without a kind there is nothing to build. The kind controls are brought up to date in free
    // play only, here as well as below.
    if (model_.GetKind() == 0) {
        RemovePalette();
        if (model_.GetMode() == StadiumModel::kFreePlay) {
            controls_.ShowKind(0);
        }
        return;
    }
    const StadiumModel::PaletteSlots enabled = model_.EnabledPaletteSlots();
    if (model_.GetMode() == StadiumModel::kFreePlay) {
        controls_.ShowKind(model_.GetKind());
    }
    BuildPalette(model_.GetKind(), enabled);
}

// ---- The problem on the pane ----------------------------------------------------------------

void JStadiumPane::FetchNextProblem() {
    problem_.FetchNext();
}

void JStadiumPane::SetUpProblem() {
    problem_.SetUp();
}

void JStadiumPane::ShowProblemText(bool show) {
    problem_.ShowText(show);
}

void JStadiumPane::RestoreProblemStart() {
    problem_.RestoreStart();
}

void JStadiumPane::ShowKindBackground() {
    problem_.ShowKindBackground();
}

void JStadiumPane::DrawCellMarks() {
    problem_.DrawMarks();
}

// ---- The file dialogs -----------------------------------------------------------------------

std::unique_ptr<XOutFileStream>
JStadiumPane::RunSetUpSaveDialog(std::unique_ptr<XPixelMap> thumbnail) {
    return setUps_.RunSaveDialog(std::move(thumbnail));
}

std::unique_ptr<XInStream> JStadiumPane::RunSetUpOpenDialog() {
    return setUps_.RunOpenDialog();
}
