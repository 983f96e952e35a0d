// The Stadium pane's commands: the order in which the pane takes a command and the table from
// each command to what carries it out (StadiumCommands), what a finished media sequence and a
// press on the pane or its host set going.

#include "activities/stadium/JStadiumPane.h"
#include "activities/stadium/StadiumCommands.h"

#include "activities/services/problems/CProblemManager.h"
#include "activities/services/problems/CommandSteps.h"
#include "activities/services/slides/GrossSlide.h"
#include "activities/stadium/JStadiumPaneLayout.h"
#include "activities/stadium/MStadiumCommandPane.h"
#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/animation/SAnimationManager.h"
#include "activities/stadium/dialogs/StadiumGuide.h"
#include "activities/stadium/dialogs/StadiumSetUps.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/model/StadiumModel.h"
#include "activities/stadium/problems/SJudging.h"
#include "activities/stadium/problems/StadiumProblemView.h"
#include "activities/stadium/run/StadiumActionQueue.h"
#include "activities/stadium/run/StadiumRun.h"
#include "activities/stadium/stage/StadiumGrowSlideLayout.h"
#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XTracker.h"
#include "framework/display/XWindow.h"
#include "framework/media/ScreenFader.h"
#include "framework/sound/XChannelSound.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/CTextAnimationLayer.h"
#include "text/CToolTipManager.h"

#include <algorithm>
#include <vector>

using namespace stadiumids;
using namespace stadiumlayout;

namespace {

constexpr int32_t kStartCommand = 18101;
// Both mode changes pass this duration to their screen fader.
constexpr int32_t kModeFadeMs = 500;
// Level count for the grow slide while no problem manager exists to give its own.
constexpr int32_t kLevelCount = 19;

// Without a platform host the key counts as not pressed.
bool IsAltKeyDown() {
    const platform::Host *host = platform::GetHost();
    return host != nullptr && host->IsKeyDown(platform::VK_MENU);
}

} // namespace

// The pane declares its StadiumCommands after all the parts named here, so they are constructed
// before it and destroyed after it.
StadiumCommands::StadiumCommands(MStadiumCommandPane &owner, FarwindPane &scene, const Parts &parts)
    : owner_(owner), scene_(scene), model_(parts.model), queue_(parts.queue), guide_(parts.guide),
      setUps_(parts.setUps), problem_(parts.problem), run_(parts.run), slide_(parts.slide) {}

// ---- The order of handling ------------------------------------------------------------------

bool StadiumCommands::Handle(int32_t command) {
    // This has to be tested before the run is stopped below: each generation is shown through a
    // posted kRunQueue, so treating it like other commands would end a run at its first tick.
    if (command == kRunQueue) {
        // Cleared even if the queue cannot continue now, or the pane would count as busy with no
        // command under way.
        queue_.SetCommandPosted(0);
        // A media or an animation batch still under way continues the queue when it ends.
        if (model_.Visit().IsLeaving() == 0 && queue_.IsAnimating() == 0 &&
            queue_.IsWaitingForMedia() == 0) {
            queue_.RunNextAction();
        }
        return true;
    }
    if (command == kBackToIsland) {
        // Set first, so that media and animations ending from now on no longer continue the queue.
        model_.Visit().SetLeaving(1);
        RunPostedCallbacks();
        if (app_ != nullptr) {
            app_->GoToModule(FFarwindApp::kIslandModule);
        }
        return true;
    }
    // These commands clear the posted flag themselves; otherwise they would find the pane busy
    // below and be put in the queue. While the pane is being left they are swallowed. CarryOut has
    // no route for them, so they end up with the guide.
    if (command == kGuideFirstPage1 || command == kGuideFirstPage2 || command == kGuideKind1 ||
        command == kGuideKind2) {
        queue_.SetCommandPosted(0);
        if (model_.Visit().IsLeaving() != 0) {
            return true;
        }
    }
    // Happens even for a command that then has to wait, so the run does not go on while the
    // command stands in the queue.
    if (model_.Flags().GetRunMode() != 0) {
        owner_.StopRun();
    }
    const bool busy = queue_.IsCommandPosted() != 0 || queue_.IsAnimating() != 0 ||
                      queue_.IsWaitingForMedia() != 0;
    // A command the queue itself sends must pass, or it would be queued again whenever entries
    // stand behind it. A press that comes while three entries wait is appended as the fourth and
    // reported as handled.
    if (queue_.IsCommandFromQueue() == 0 && (!queue_.GetActionQueue().empty() || busy)) {
        queue_.QueueCommand(command, 0);
        // The press behind the command skipped the feedback of its moment; what the queue has
        // started to say since then goes too, so the command does not wait for it.
        if (queue_.IsWaitingForFeedback()) {
            owner_.StopMediaSequences();
        }
        return true;
    }
    // The mark holds for one command only; the next one from the child is tested again.
    queue_.SetCommandFromQueue(0);
    return CarryOut(command) || guide_.HandleCommand(command);
}

// Looks the command up in the table and runs its step; a command without an entry returns false,
// and Handle then offers it to the guide. The lambdas capture nothing and get the object as an
// argument, which is what allows one constant table. Note that 20014 selects kind 2 and 20015 kind
// 1.
bool StadiumCommands::CarryOut(int32_t command) {
    // Each command of the controls, the module and the grow slide with what carries it out.
    using CommandRoute = CommandStep<StadiumCommands>;
    static constexpr CommandRoute kRoutes[] = {
        {kStartCommand, [](StadiumCommands &commands) { commands.EnterProblemMode(true); }},
        {20002, [](StadiumCommands &commands) { commands.EnterFreePlay(); }},
        {20003, [](StadiumCommands &commands) { commands.EnterProblemMode(false); }},
        {kStepControl, [](StadiumCommands &commands) { commands.run_.Step(); }},
        {20005, [](StadiumCommands &commands) { commands.setUps_.ShowNextSample(IsAltKeyDown()); }},
        {kPlayControl, [](StadiumCommands &commands) { commands.run_.Play(); }},
        {kStopControl, [](StadiumCommands &commands) { commands.owner_.StopRun(); }},
        {20008, [](StadiumCommands &commands) { commands.SetUpProblemAgain(); }},
        {20009, [](StadiumCommands &commands) { commands.setUps_.SaveSetUp(); }},
        {20010, [](StadiumCommands &commands) { commands.setUps_.OpenSetUp(); }},
        {20011, [](StadiumCommands &commands) { commands.ShowInstructions(); }},
        {20013, [](StadiumCommands &commands) { commands.RewindToStart(); }},
        {kProblemRewindControl, [](StadiumCommands &commands) { commands.RewindToStart(); }},
        {20014, [](StadiumCommands &commands) { commands.SwitchKind(2); }},
        {20015, [](StadiumCommands &commands) { commands.SwitchKind(1); }},
        {20018, [](StadiumCommands &commands) { commands.GiveHint(); }},
        {20019, [](StadiumCommands &commands) { commands.OpenGrowSlide(); }},
        {kProblemControl,
         [](StadiumCommands &commands) {
             // The queue can be run directly here, without posting: Handle lets a command through
             // only when the queue is empty and idle or when the queue sent it.
             commands.queue_.QueueAction(52);
             commands.queue_.RunNextAction();
         }},
        {20021, [](StadiumCommands &commands) { commands.ClearGrid(); }},
        {kOpenGuide, [](StadiumCommands &commands) { commands.guide_.Open(); }},
        {20026, [](StadiumCommands &commands) { commands.StepBack(); }},
        {kGrowSlideChanged, [](StadiumCommands &commands) { commands.GrowSlideChosen(); }},
        {kGrowSlideUnchanged,
         [](StadiumCommands &commands) {
             // The counterpart of OpenGrowSlide when nothing was chosen: the controls are unlocked
             // and the ambient animations go on.
             commands.owner_.UpdateControls();
             commands.scene_.ResumeAmbient();
         }},
    };
    return RunCommandStep(kRoutes, command, *this);
}

// ---- Modes and kinds ------------------------------------------------------------------------

void StadiumCommands::EnterFreePlay() {
    // While editing is off, HandleMouseDown picks up no machine, so the child cannot change a grid
    // that is being exchanged. It is switched on again after everything has been refreshed.
    model_.SetEditingEnabled(0);
    model_.Flags().SetNextStale(1);
    XBusyCursor busy(fw::kWaitCursor);
    {
        ScreenFader fader(scene_.GetWindow(), kModeFadeMs);
        scene_.Invalidate(0);
    }
    owner_.ShowProblemText(false);
    model_.SetMode(StadiumModel::kFreePlay);
    owner_.UpdateControls();
    // The problem's run must be stored before TakeRun replaces it. The entry kind is the one noted
    // by EnterProblemMode, so a child who left free play with kind 2 comes back to kind 2 and its
    // run.
    model_.KeepRun(model_.ProblemRun());
    model_.TakeRun(model_.KindRun(model_.GetEntryKind()));
    owner_.ShowStepCount();
    model_.SetKind(model_.GetEntryKind());
    owner_.ShowKindBackground();
    owner_.RefreshAll();
    model_.SetEditingEnabled(1);
    scene_.Invalidate(0);
}

// Does only the first part of the change; the rest is queued and carried out entry by entry.
// Editing is still off when this returns.
void StadiumCommands::EnterProblemMode(bool fromModule) {
    model_.SetEditingEnabled(0);
    model_.Flags().SetNextStale(1);
    XBusyCursor busy(fw::kWaitCursor);
    // The first entry does without the fade.
    if (model_.IsFirstProblemEntry() == 0) {
        ScreenFader fader(scene_.GetWindow(), kModeFadeMs);
        scene_.Invalidate(0);
    }
    owner_.ShowProblemText(true);
    model_.SetMode(StadiumModel::kProblems);
    owner_.UpdateControls();
    if (fromModule) {
        // Until the introduction is over (action 23); after the controls' update, which would
        // allow it again at once.
        if (FFarwindApp *app = GetFarwindApp()) {
            app->AllowAdultSwitch(0);
        }
    }
    // SetUp leaves the kind at 0, so the first entry notes kind 1 as the one free play will open
    // with; later entries note the kind in use.
    const bool first = model_.IsFirstProblemEntry() != 0;
    model_.SetEntryKind(first ? 1 : model_.GetKind());
    // Stores the current run under the entry kind, where EnterFreePlay fetches it again.
    model_.KeepRun(model_.KindRun(model_.GetEntryKind()));
    problem_.MakeManager();
    // The order of these calls is the order in which the child sees and hears the entry. The first
    // time 18 actions are queued; later only seven: 15, 2, 3, 53, 10, 20 and 16.
    queue_.QueueAction(15);
    if (first) {
        for (int32_t code : {41, 40, 35, 42, 43, 27, 23, 1}) {
            queue_.QueueAction(code);
        }
    }
    queue_.QueueAction(2);
    queue_.QueueAction(3);
    if (first) {
        for (int32_t code : {71, 19, 7}) {
            queue_.QueueAction(code);
        }
    }
    for (int32_t code : {53, 10, 20, 16}) {
        queue_.QueueAction(code);
    }
    // Posted rather than run directly, so the actions begin after this method has returned and its
    // busy cursor is gone.
    owner_.RunQueueLater();
}

void StadiumCommands::SwitchKind(int32_t kind) {
    if (kind == model_.GetKind()) {
        // The kind radios ignore the selected one; keeping the state twice would lose the other.
        return;
    }
    // The kind being left. Switching to 2 gives 1 here: the current run is stored as kind 1's,
    // then kind 2's is taken out.
    const int32_t other = kind == 1 ? 2 : 1;
    model_.Flags().SetNextStale(1);
    // The placed count goes with its grid, or a kept set-up could not run and an empty one could.
    model_.KeepRun(model_.KindRun(other));
    model_.TakeRun(model_.KindRun(kind));
    owner_.ShowStepCount();
    // Must precede the background and the refresh, since the palette is built from the model's
    // kind.
    model_.SetKind(kind);
    owner_.ShowKindBackground();
    owner_.RefreshAll();
}

// ---- Run commands ---------------------------------------------------------------------------

void StadiumCommands::StepBack() {
    model_.Flags().SetNextStale(1);
    // Only a history of one or two entries can be stepped back; with any other count the grid and
    // the odometer stay as they are.
    if (model_.GetHistoryCount() != 1 && model_.GetHistoryCount() != 2) {
        return;
    }
    model_.StepBack();
    owner_.ShowStepCount();
    owner_.RefreshCells();
    owner_.RefreshAll();
}

void StadiumCommands::SetUpProblemAgain() {
    owner_.StopRun();
    model_.ClearRun();
    owner_.ShowStepCount();
    // Without a problem only the run is cleared, and the machines stay on their seats.
    if (model_.Problem().HasProblem()) {
        owner_.SetUpProblem();
        owner_.RestoreProblemStart();
    }
    owner_.RefreshAll();
    // Comes last, so that the start recorded is the restored grid.
    model_.MarkStart();
}

void StadiumCommands::ClearGrid() {
    owner_.StopRun();
    model_.ClearRun();
    owner_.ShowStepCount();
    model_.GetCurrent()->ClearAll();
    owner_.RefreshAll();
    // Records the empty grid as the start; otherwise a later rewind would bring the removed
    // machines back.
    model_.MarkStart();
}

void StadiumCommands::RewindToStart() {
    owner_.StopRun();
    // Must come before RefreshCells, which shows a problem's machine pictures only when the step
    // count is 0.
    model_.RewindToStart();
    owner_.ShowStepCount();
    owner_.RefreshCells();
    if (model_.InProblemMode() && model_.Problem().GetJudging() != nullptr) {
        // The judging starts over together with the run, so nothing from the abandoned steps is
        // carried into the next attempt.
        model_.Problem().GetJudging()->Reset();
    }
    // Step 0 shows other buttons than a run under way.
    owner_.UpdateControls();
}

void StadiumCommands::ShowInstructions() {
    // A problem queues 26, 69, 32 and 33; free play queues 26, 21, 70, 32, 22 and 33.
    queue_.QueueAction(26);
    if (model_.InProblemMode()) {
        queue_.QueueAction(69);
        queue_.QueueAction(32);
    } else {
        for (int32_t code : {21, 70, 32, 22}) {
            queue_.QueueAction(code);
        }
    }
    queue_.QueueAction(33);
    owner_.RunQueueLater();
}

void StadiumCommands::OpenGrowSlide() {
    // Both commands that report the slide's end resume the ambient animations.
    scene_.PauseAmbient();
    if (!slide_.IsOpen()) {
        const int32_t levels =
            problem_.GetManager() != nullptr ? problem_.GetManager()->GetLevelCount() : kLevelCount;
        // The slide lives on the animation layer and deletes itself when it closes.
        new GrossSlide(scene_.GetTextAnimationLayer(), kStadiumGrowSlide,
                       static_cast<int16_t>(levels), problem_.GetManager(), 1, 0, &slide_);
    }
    // The open slide locks the controls.
    owner_.UpdateControls();
}

void StadiumCommands::GrowSlideChosen() {
    model_.Flags().SetNextStale(1);
    owner_.UpdateControls();
    scene_.ResumeAmbient();
    // The new problem has to be fetched before its start can be put on the grid, and the refresh
    // then shows that grid.
    owner_.FetchNextProblem();
    owner_.RestoreProblemStart();
    owner_.RefreshAll();
    queue_.QueueAction(52);
    queue_.RunNextAction();
}

void StadiumCommands::GiveHint() {
    StadiumProblemState &problem = model_.Problem();
    // Asking is enough to make the problem count as aided, even if the run has started and no hint
    // is given.
    problem.SetUnaided(0);
    const auto markHints = [&] {
        problem.MarkHints();
        queue_.QueueAction(17);
    };
    // Requests are counted only before the first step. At step 3 the count stays untouched and
    // action 58 is queued. At step 0 the first request queues 17 and 57, and the second goes on to
    // look for a cell.
    const int32_t hints = model_.GetStepCount() < 1 ? problem.CountHint() : 0;
    if (model_.GetStepCount() >= 1) {
        queue_.QueueAction(58);
    } else if (hints == 1) {
        markHints();
        queue_.QueueAction(57);
    } else {
        // The cell is chosen before markHints runs, so the choice rests on the marks as they stood
        // before this request.
        const int32_t found = problem.NextHintCell();
        markHints();
        // With -1 there is no cell to show, and only action 17 is queued.
        if (found != -1) {
            queue_.QueueAction(
                37, found, StadiumProblemState::TableEntry(problem.GetData().hintMachines, found));
            // Arrangement letters other than A and R add no action of their own.
            if (problem.GetData().arrangementLetter == 'A') {
                queue_.QueueAction(59);
            } else if (problem.GetData().arrangementLetter == 'R') {
                queue_.QueueAction(60);
            }
            queue_.QueueAction(39);
            queue_.QueueAction(18, found);
        }
    }
    queue_.RunNextAction();
}

// ---- The pane's command, media-done and press tables ---------------------------------------

int JStadiumPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (commands_.Handle(command)) {
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

void JStadiumPane::OnMediaDone(int32_t doneCommand) {
    // Any finished sequence ends the wait, but only kQueueMediaDone continues the queue.
    queue_.SetWaitingForMedia(0);
    if (model_.Visit().IsLeaving() == 0 && doneCommand == kQueueMediaDone) {
        RunNextAction();
    }
}

void JStadiumPane::OnSequenceAnimClick() {
    queue_.PushAction(model_.GetPlacedCount() != 0 ? kHostHintPlaced : kHostHintEmpty);
    // A size of 1 means the queue was empty before the push, so nothing else would start the hint.
    // With other entries present, it is played in the course of the running queue.
    if (queue_.GetActionQueue().size() == 1) {
        RunNextAction();
    }
}

int JStadiumPane::HandleMouseDown(const XEvent &event) {
    const XPoint p = event.GetWhere();
    FWButton *step = controls_.GetControl(kStepControl);
    // The step button has no more to do once the problem is solved or the limit is reached. The
    // press is swallowed before anything is silenced, so what is being said goes on.
    if (model_.GetMode() == StadiumModel::kProblems && step != nullptr && step->IsVisible() &&
        step->HitTest(p) &&
        (model_.Flags().IsSolved() != 0 ||
         model_.GetStepCount() == model_.Problem().GetData().stepLimit)) {
        return 1;
    }
    // The stopped sequences only post their done commands, so the feedback is dropped from the
    // queue before one of them can continue it.
    StopMediaSequences();
    SkipFeedback();
    if (SAnimationManager *animations = actors_.GetManager()) {
        // The cancel is posted too, so the batch is still under way during the rest of this
        // method.
        PostCommand(animations, SAnimationManager::kCancelBatch);
    }
    StopAllSoundChannels();
    // With the slide or a file dialog open, the press goes to the ordinary handling and can start
    // no drag.
    if (slideHolder_.IsOpen() || model_.Visit().IsFileDialogOpen() != 0) {
        return FarwindPane::HandleMouseDown(event);
    }
    if (CToolTipManager *tips = stage_.GetToolTips()) {
        // The tips expect window coordinates, while the event's point is local to the pane.
        tips->OnMouseDown(LocalToWindow(p));
    }
    if (model_.Visit().IsGuideOpen() != 0) {
        // While the guide is open, a press outside its backdrop is swallowed, which keeps the
        // controls and machines behind it out of reach.
        if (guide_.GetBackdrop() == nullptr || !guide_.GetBackdrop()->HitTest(p)) {
            return 1;
        }
        return FarwindPane::HandleMouseDown(event);
    }
    if (model_.IsEditingEnabled() != 0 && model_.Flags().CanPickUp()) {
        // PickUp starts the drag, and the tracker then delivers it through TrackBegin, TrackMove
        // and TrackEnd. If no machine is picked up, the press falls through to the ordinary
        // handling below.
        if (drag_.PickUp(p)) {
            new XTracker(this); // the framework owns it from here
            return 1;
        }
    }
    return FarwindPane::HandleMouseDown(event);
}
