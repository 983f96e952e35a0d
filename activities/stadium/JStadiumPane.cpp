#include "activities/stadium/JStadiumPane.h"

#include "activities/services/CProblemManager.h"
#include "activities/services/FOdometer.h"
#include "activities/services/GrossSlide.h"
#include "activities/stadium/FSMVocabulary.h"
#include "activities/stadium/SAnimationManager.h"
#include "activities/stadium/SClassicScriptList.h"
#include "activities/stadium/SManagedClassicAnimation.h"
#include "activities/stadium/StadiumAutomata.h"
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
constexpr int32_t kAmbientShortestMs = 70000;
constexpr int32_t kAmbientLongestMs = 120000;

} // namespace

JStadiumPane::JStadiumPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kTimerMs, 1) {
    LoadTransitionAnimTable();
}

JStadiumPane::~JStadiumPane() {
    stage_.DeleteOdometer();
    actors_.Delete();
    stage_.DeleteServices();
    problem_.SetManager(nullptr);
    guide_.Delete();
    setUps_.Delete();
    // The mixes of the last run keep their sounds cached; nothing plays them once the pane goes.
    ClearSoundDataCache();
}

// ---- Commands -------------------------------------------------------------------------------

int JStadiumPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (commands_.Handle(command)) {
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

// ---- Set-up ---------------------------------------------------------------------------------

void JStadiumPane::BuildPane(const XModuleLayers &layers) {
    SetUp(dynamic_cast<CRemapBackgroundLayer *>(layers.background), layers.staticLayer,
          layers.animation);
}

void JStadiumPane::SetUp(CRemapBackgroundLayer *background, XLayer *staticLayer,
                         XAnimationLayer *animation) {
    BuildIslandAnimations(animation);
    model_.MakeGrids();
    model_.Judging();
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
    model_.SetSavingAllowed(adult.GetAllowSaving());
    CUserPrefs child(&GetUserPrefs());
    model_.SetGrowSlidesAllowed(child.GetAllowGrowSlides());
    controls_.Make(this, animation, stage_.GetToolTips());
    palette_.SetUp(animation, stage_.GetToolTips());
    stage_.MakeOdometer();
    stage_.MakeAnimationManager(*this);
    carrier_.SetLayers(animation, stage_.GetAnimationManager());
    actors_.Make(animation, stage_.GetAnimationManager());
    SetStepCount(0);
    model_.SetKind(0);
    model_.GetCurrent()->ClearAll();
    model_.SetHistoryCount(0);
    model_.SetPlacedCount(0);
    setUps_.MakeFolder();
    RefreshAll();
    StartAmbientAnims(kAmbientAnims);
    SetAmbientInterval(kAmbientShortestMs, kAmbientLongestMs);
}

int32_t JStadiumPane::GetStepCount() const {
    return stage_.GetOdometer() != nullptr ? stage_.GetOdometer()->GetValue() : 0;
}

// ---- Cells ----------------------------------------------------------------------------------

void JStadiumPane::RefreshCell(int32_t cell) {
    SManagedClassicAnimation *actor = actors_.Get(cell);
    if (actor == nullptr || model_.GetCurrent() == nullptr) {
        return;
    }
    actor->RunToEnd();
    actor->SetOrder(stage_.CellGrid().CellId(cell));
    const FSM *machine = model_.GetCurrent()->CellMachine(cell);
    if (machine == nullptr) {
        actor->SetVisible(false);
        return;
    }
    actor->SetSpriteIDAndMoveTo(StateMediaId(machine->GetState()), stage_.CellGrid().Anchor(cell));
    actor->SetVisible(true);
}

void JStadiumPane::RefreshCells() {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        RefreshCell(cell);
    }
    if (model_.GetMode() == StadiumModel::kProblems && GetStepCount() == 0) {
        ShowMachinePictures();
    }
}

void JStadiumPane::ShowMachinePictures() {
    if (model_.GetCurrent() == nullptr ||
        model_.GetProblem().fixedCells.size() < static_cast<size_t>(kCellCount)) {
        return;
    }
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const FSM *machine = model_.GetCurrent()->CellMachine(cell);
        if (machine == nullptr ||
            model_.GetProblem().fixedCells[static_cast<size_t>(cell)] == ' ') {
            continue;
        }
        SManagedClassicAnimation *actor = actors_.Get(cell);
        actor->SetSpriteID(MachinePicture(machine->GetMachine()));
    }
}

int32_t JStadiumPane::MachinePicture(int32_t machine) {
    return StadiumModel::MachinePicture(machine);
}

void JStadiumPane::RefreshAll() {
    UpdatePalette();
    RefreshCells();
    UpdateControls();
}

int32_t JStadiumPane::PaletteMachine(int32_t kind, int32_t cell) const {
    return model_.PaletteMachine(kind, cell);
}

// ---- Run -----------------------------------------------------------------------------------

void JStadiumPane::Fire() {
    if (model_.IsReadyForTick() == 0) {
        return;
    }
    Suspend();
    if (model_.GetRunMode() == 2 && GetStepCount() == model_.GetProblem().stepLimit) {
        StopRun();
        return;
    }
    run_.QueueGeneration();
    QueueAction(28);
    QueueAction(16);
    RunQueueLater();
}

void JStadiumPane::StopRun() {
    Suspend();
    model_.SetNextStale(1);
    model_.SetRunMode(0);
    UpdateControls();
}

void JStadiumPane::ResumeRunTimer() {
    if (model_.GetRunMode() != 0) {
        SetLastFiring(platform::TickCount());
        Resume();
    }
}

void JStadiumPane::SaveHistory() {
    model_.SaveHistory();
}

// ---- Action queue ---------------------------------------------------------------------------

void JStadiumPane::QueueAction(int32_t code, int32_t first, int32_t second) {
    queue_.QueueAction(code, first, second);
}

void JStadiumPane::QueueCommand(int32_t command, int32_t argument) {
    queue_.QueueCommand(command, argument);
}

void JStadiumPane::PushAction(int32_t code, int32_t first, int32_t second) {
    queue_.PushAction(code, first, second);
}

void JStadiumPane::RunQueueLater() {
    PostCommand(this, kRunQueue);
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

void JStadiumPane::WaitForAnimations() {
    stage_.GetAnimationManager()->AllAdded();
    queue_.SetAnimating(1);
}

// ---- Fades ----------------------------------------------------------------------------------

void JStadiumPane::ShowStep() {
    run_.ShowStep();
}

bool JStadiumPane::CheckPlacedCount() {
    return run_.CheckPlacedCount();
}

void JStadiumPane::ShowStatePictures() {
    run_.ShowStatePictures();
}

void JStadiumPane::PlayStartSound() {
    run_.PlayStartSound();
}

void JStadiumPane::FadeAll(int32_t direction) {
    run_.FadeAll(direction);
}

void JStadiumPane::EndFades() {
    actors_.EndFades();
}
void JStadiumPane::OnMediaDone(int32_t doneCommand) {
    queue_.SetWaitingForMedia(0);
    if (model_.IsLeaving() == 0 && doneCommand == kQueueMediaDone) {
        RunNextAction();
    }
}

void JStadiumPane::OnSequenceAnimClick() {
    PushAction(model_.GetPlacedCount() != 0 ? kHostHintPlaced : kHostHintEmpty);
    if (queue_.GetActionQueue().size() == 1) {
        RunNextAction();
    }
}

void JStadiumPane::OnAnimationsCancelled() {
    queue_.SetAnimating(0);
}

void JStadiumPane::OnAnimationsDone() {
    if (actors_.IsFading() != 0) {
        EndFades();
    }
    queue_.SetAnimating(0);
    model_.SetReadyForTick(1);
    if (model_.IsLeaving() == 0) {
        RunNextAction();
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

int JStadiumPane::HandleMouseDown(const XEvent &event) {
    const XPoint p = event.GetWhere();
    FWButton *step = controls_.GetControl(kStepControl);
    if (model_.GetMode() == StadiumModel::kProblems && step != nullptr && step->IsVisible() &&
        step->HitTest(p) &&
        (model_.IsSolved() != 0 || GetStepCount() == model_.GetProblem().stepLimit)) {
        return 1;
    }
    StopMediaSequences();
    SkipFeedback();
    if (SAnimationManager *animations = stage_.GetAnimationManager()) {
        PostCommand(animations, SAnimationManager::kCancelBatch);
    }
    StopAllSoundChannels();
    if (GrossSlide::GetCurrent() != nullptr || model_.IsFileDialogOpen() != 0) {
        return FarwindPane::HandleMouseDown(event);
    }
    if (CToolTipManager *tips = stage_.GetToolTips()) {
        tips->OnMouseDown(LocalToWindow(p));
    }
    if (model_.IsGuideOpen() != 0) {
        if (guide_.GetBackdrop() == nullptr || !guide_.GetBackdrop()->HitTest(p)) {
            return 1;
        }
        return FarwindPane::HandleMouseDown(event);
    }
    if (model_.IsEditingEnabled() != 0 && model_.CanPickUp()) {
        if (drag_.PickUp(p)) {
            new XTracker(this); // the framework owns it from here
            return 1;
        }
    }
    return FarwindPane::HandleMouseDown(event);
}

void JStadiumPane::TrackBegin(XTracker &tracker, const XEvent &event) {
    FarwindPane::TrackBegin(tracker, event);
    // Other trackers work for this pane too (the grow slide's topic list): only the
    // machine drag the pane started is its own.
    if (!drag_.IsDragging()) {
        return;
    }
    drag_.Begin(stage_.GetAnimationLayer(), event.GetWhere());
    XHideCursor();
    if (GetStepCount() > 0) {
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
    if (GetStepCount() > 0) {
        if (model_.GetMode() == StadiumModel::kFreePlay) {
            controls_.GetHintSprite()->SetVisible(false);
            if (model_.IsFreeDropHintGiven() == 0) {
                model_.SetFreeDropHintGiven();
                run_.Refuse(kRunStartedInFreePlay);
            }
        } else if (FWButton *rewind = controls_.GetControl(kProblemRewindControl)) {
            rewind->ToggleAlternate();
        }
    }
    drag_.Drop(event.GetWhere());
    XShowCursor();
    drag_.End();
}

// ---- State setters --------------------------------------------------------------------------

void JStadiumPane::SetStepCount(int32_t count, bool update) {
    if (FOdometer *odometer = stage_.GetOdometer()) {
        odometer->SetValue(count);
    }
    if (update) {
        UpdateControls();
    }
}

// ---- Control states -------------------------------------------------------------------------

void JStadiumPane::UpdateControls() {
    const bool problems = model_.InProblemMode();
    const bool locked = StadiumControls::IsLocked(model_);
    const bool idle = model_.GetRunMode() == 0 && model_.IsSolved() != 1;
    const int32_t steps = GetStepCount();
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(!locked && model_.GetRunMode() == 0 && model_.IsStepping() != 1 ? 1
                                                                                              : 0);
    }
    StadiumControls::Context context;
    context.steps = steps;
    context.locked = locked;
    context.setUpFound = setUps_.HasSavedSetUp();
    controls_.Update(model_, context);

    palette_.Update(idle && (!problems || steps < 1), locked);
    ShowSequenceAnimation(problems);
}

// ---- Palette --------------------------------------------------------------------------------

void JStadiumPane::UpdatePalette() {
    if (model_.GetKind() == 0) {
        RemovePalette();
        if (model_.GetMode() == StadiumModel::kFreePlay) {
            controls_.ShowKind(0);
        }
        return;
    }
    const PaletteSlots enabled = model_.EnabledPaletteSlots();
    if (model_.GetMode() == StadiumModel::kFreePlay) {
        controls_.ShowKind(model_.GetKind());
    }
    BuildPalette(model_.GetKind(), enabled);
}

void JStadiumPane::BuildPalette(int32_t kind, const PaletteSlots &enabled) {
    palette_.Build(kind, enabled);
}

void JStadiumPane::RemovePalette() {
    palette_.Remove();
}

void JStadiumPane::ShowPaletteStatePictures() {
    palette_.ShowPictures(false);
}

void JStadiumPane::ShowPaletteMachinePictures() {
    palette_.ShowPictures(true);
}

void JStadiumPane::AddPaletteTips() {
    palette_.AddTips();
}

void JStadiumPane::RemovePaletteTips() {
    palette_.RemoveTips();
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
