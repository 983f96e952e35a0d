// The Stadium pane's commands: the order in which a command is taken, the controls' and the
// module's commands, the mode and kind switches, hints and sample set-ups, saving and opening
// set-ups, and the guide of the machines.

#include "activities/stadium/JStadiumPane.h"

#include "activities/services/CProblemManager.h"
#include "activities/services/CommandSteps.h"
#include "activities/services/FileDialogRunners.h"
#include "activities/services/GrossSlide.h"
#include "activities/stadium/SJudging.h"
#include "activities/stadium/StadiumAutomata.h"
#include "activities/stadium/StadiumGrowSlideLayout.h"
#include "activities/stadium/StadiumProblemActivity.h"
#include "activities/stadium/StadiumProblemGenerator.h"
#include "activities/stadium/StadiumSetUpFile.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XApplication.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutFileStream.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XBusyCursor.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ScreenFader.h"
#include "framework/media/XPixelMap.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "game/FWSharedIds.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/Host.h"
#include "platform/Messages.h"
#include "text/CTextBuffer.h"

#include <algorithm>
#include <string>

using namespace stadiumids;
using namespace stadiumlayout;

namespace {

constexpr int32_t kStartCommand = 18101;
constexpr int32_t kModeFadeMs = 500;
constexpr int32_t kLevelCount = 19;

bool IsAltKeyDown() {
    const platform::Host *host = platform::GetHost();
    return host != nullptr && host->IsKeyDown(platform::VK_MENU);
}

} // namespace

// ---- The order of handling ------------------------------------------------------------------

int JStadiumPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kRunQueue) {
        queue_.SetCommandPosted(0);
        // A media or an animation batch still under way continues the queue when it ends.
        if (model_.IsLeaving() == 0 && queue_.IsAnimating() == 0 &&
            queue_.IsWaitingForMedia() == 0) {
            RunNextAction();
        }
        return 1;
    }
    if (command == kBackToIsland) {
        model_.SetLeaving(1);
        RunPostedCallbacks();
        if (XApplication *app = XApplication::GetApplication()) {
            app->GoToModule(FFarwindApp::kIslandModule);
        }
        return 1;
    }
    if (command == kGuideFirstPage1 || command == kGuideFirstPage2 || command == kGuideKind1 ||
        command == kGuideKind2) {
        queue_.SetCommandPosted(0);
        if (model_.IsLeaving() != 0) {
            return 1;
        }
    }
    if (model_.GetRunMode() != 0) {
        StopRun();
    }
    const bool busy = queue_.IsCommandPosted() != 0 || queue_.IsAnimating() != 0 ||
                      queue_.IsWaitingForMedia() != 0;
    if (queue_.IsCommandFromQueue() == 0 && (!queue_.GetActionQueue().empty() || busy)) {
        QueueCommand(command, 0);
        return 1;
    }
    queue_.SetCommandFromQueue(0);
    if (CarryOutCommand(command) || guide_.HandleCommand(command)) {
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

bool JStadiumPane::CarryOutCommand(int32_t command) {
    // Each command of the controls, the module and the grow slide with what carries it out.
    using CommandRoute = CommandStep<JStadiumPane>;
    static constexpr CommandRoute kRoutes[] = {
        {kStartCommand, [](JStadiumPane &pane) { pane.EnterProblemMode(true); }},
        {20002, [](JStadiumPane &pane) { pane.EnterFreePlay(); }},
        {20003, [](JStadiumPane &pane) { pane.EnterProblemMode(false); }},
        {kStepControl, [](JStadiumPane &pane) { pane.Step(); }},
        {20005, [](JStadiumPane &pane) { pane.setUps_.ShowNextSample(IsAltKeyDown()); }},
        {kPlayControl, [](JStadiumPane &pane) { pane.Play(); }},
        {kStopControl, [](JStadiumPane &pane) { pane.StopRun(); }},
        {20008, [](JStadiumPane &pane) { pane.SetUpProblemAgain(); }},
        {20009, [](JStadiumPane &pane) { pane.setUps_.SaveSetUp(); }},
        {20010, [](JStadiumPane &pane) { pane.setUps_.OpenSetUp(); }},
        {20011, [](JStadiumPane &pane) { pane.ShowInstructions(); }},
        {20013, [](JStadiumPane &pane) { pane.RewindToStart(); }},
        {kProblemRewindControl, [](JStadiumPane &pane) { pane.RewindToStart(); }},
        {20014, [](JStadiumPane &pane) { pane.SwitchKind(2); }},
        {20015, [](JStadiumPane &pane) { pane.SwitchKind(1); }},
        {20018, [](JStadiumPane &pane) { pane.GiveHint(); }},
        {20019, [](JStadiumPane &pane) { pane.OpenGrowSlide(); }},
        {kProblemControl,
         [](JStadiumPane &pane) {
             pane.QueueAction(52);
             pane.RunNextAction();
         }},
        {20021, [](JStadiumPane &pane) { pane.ClearGrid(); }},
        {kOpenGuide, [](JStadiumPane &pane) { pane.guide_.Open(); }},
        {20026, [](JStadiumPane &pane) { pane.StepBack(); }},
        {kGrowSlideChanged, [](JStadiumPane &pane) { pane.GrowSlideChosen(); }},
        {kGrowSlideUnchanged,
         [](JStadiumPane &pane) {
             pane.UpdateControls();
             pane.ResumeAmbient();
         }},
    };
    return RunCommandStep(kRoutes, command, *this);
}

// ---- Modes and kinds ------------------------------------------------------------------------

void JStadiumPane::EnterFreePlay() {
    model_.SetEditingEnabled(0);
    model_.SetNextStale(1);
    XBusyCursor busy(fw::kWaitCursor);
    {
        ScreenFader fader(GetWindow(), kModeFadeMs);
        Invalidate(0);
    }
    ShowProblemText(false);
    model_.SetMode(StadiumModel::kFreePlay);
    UpdateControls();
    model_.KeepRun(model_.ProblemRun(), GetStepCount());
    SetStepCount(model_.TakeRun(model_.KindRun(model_.GetEntryKind())));
    model_.SetKind(model_.GetEntryKind());
    ShowKindBackground();
    RefreshAll();
    model_.SetEditingEnabled(1);
    Invalidate(0);
}

void JStadiumPane::EnterProblemMode(bool fromModule) {
    model_.SetEditingEnabled(0);
    model_.SetNextStale(1);
    XBusyCursor busy(fw::kWaitCursor);
    if (model_.IsFirstProblemEntry() == 0) {
        ScreenFader fader(GetWindow(), kModeFadeMs);
        Invalidate(0);
    }
    ShowProblemText(true);
    model_.SetMode(StadiumModel::kProblems);
    UpdateControls();
    if (fromModule) {
        // Until the introduction is over (action 23); after the controls' update, which would
        // allow it again at once.
        if (FFarwindApp *app = GetFarwindApp()) {
            app->AllowAdultSwitch(0);
        }
    }
    const bool first = model_.IsFirstProblemEntry() != 0;
    model_.SetEntryKind(first ? 1 : model_.GetKind());
    model_.KeepRun(model_.KindRun(model_.GetEntryKind()), GetStepCount());
    if (problemManager_ == nullptr) {
        problemManager_ = std::make_unique<CProblemManager>(
            kStadiumProblems, std::make_unique<StadiumProblemGenerator>());
    }
    QueueAction(15);
    if (first) {
        for (int32_t code : {41, 40, 35, 42, 43, 27, 23, 1}) {
            QueueAction(code);
        }
    }
    QueueAction(2);
    QueueAction(3);
    if (first) {
        for (int32_t code : {71, 19, 7}) {
            QueueAction(code);
        }
    }
    for (int32_t code : {53, 10, 20, 16}) {
        QueueAction(code);
    }
    RunQueueLater();
}

void JStadiumPane::SwitchKind(int32_t kind) {
    if (kind == model_.GetKind()) {
        // The kind radios ignore the selected one; keeping the state twice would lose the other.
        return;
    }
    const int32_t other = kind == 1 ? 2 : 1;
    model_.SetNextStale(1);
    // The placed count goes with its grid, or a kept set-up could not run and an empty one could.
    model_.KeepRun(model_.KindRun(other), GetStepCount());
    SetStepCount(model_.TakeRun(model_.KindRun(kind)));
    model_.SetKind(kind);
    ShowKindBackground();
    RefreshAll();
}

// ---- Run commands ---------------------------------------------------------------------------

void JStadiumPane::StepBack() {
    model_.SetNextStale(1);
    if (model_.GetHistoryCount() != 1 && model_.GetHistoryCount() != 2) {
        return;
    }
    SetStepCount(GetStepCount() - 1);
    model_.TakeLastHistory();
    RefreshCells();
    RefreshAll();
}

void JStadiumPane::SetUpProblemAgain() {
    StopRun();
    model_.SetPlacedCount(0);
    SetStepCount(0);
    model_.SetHistoryCount(0);
    if (model_.HasProblem()) {
        SetUpProblem();
        RestoreProblemStart();
    }
    RefreshAll();
    model_.GetStart()->CopyFrom(*model_.GetCurrent());
}

void JStadiumPane::ClearGrid() {
    StopRun();
    model_.SetPlacedCount(0);
    SetStepCount(0);
    model_.SetHistoryCount(0);
    model_.GetCurrent()->ClearAll();
    RefreshAll();
    model_.GetStart()->CopyFrom(*model_.GetCurrent());
}

void JStadiumPane::RewindToStart() {
    StopRun();
    model_.SetHistoryCount(0);
    model_.GetCurrent()->CopyFrom(*model_.GetStart());
    SetStepCount(0);
    RefreshCells();
    if (model_.InProblemMode() && model_.GetJudging() != nullptr) {
        model_.GetJudging()->Reset();
    }
    // Step 0 shows other buttons than a run under way.
    UpdateControls();
}

void JStadiumPane::ShowInstructions() {
    QueueAction(26);
    if (model_.InProblemMode()) {
        QueueAction(69);
        QueueAction(32);
    } else {
        for (int32_t code : {21, 70, 32, 22}) {
            QueueAction(code);
        }
    }
    QueueAction(33);
    RunQueueLater();
}

void JStadiumPane::OpenGrowSlide() {
    PauseAmbient();
    if (GrossSlide::GetCurrent() == nullptr) {
        const int32_t levels =
            problemManager_ != nullptr ? problemManager_->GetLevelCount() : kLevelCount;
        // The slide lives on the animation layer and deletes itself when it closes.
        new GrossSlide(kStadiumGrowSlide, static_cast<int16_t>(levels), problemManager_.get(), 1,
                       0);
    }
    // The open slide locks the controls.
    UpdateControls();
}

void JStadiumPane::GrowSlideChosen() {
    model_.SetNextStale(1);
    UpdateControls();
    ResumeAmbient();
    FetchNextProblem();
    RestoreProblemStart();
    RefreshAll();
    QueueAction(52);
    RunNextAction();
}

void JStadiumPane::GiveHint() {
    model_.SetUnaided(0);
    const auto entry = [](const std::vector<int32_t> &table, int32_t cell) {
        return static_cast<size_t>(cell) < table.size() ? table[static_cast<size_t>(cell)] : -1;
    };
    const auto markHints = [&] {
        for (int32_t cell = 0; cell < kCellCount; ++cell) {
            model_.SetCellMark(cell, std::max(0, entry(model_.GetProblem().hintMarks, cell)));
        }
        QueueAction(17);
    };
    if (GetStepCount() < 1) {
        model_.SetHintCount(model_.GetHintCount() + 1);
    }
    if (GetStepCount() >= 1) {
        QueueAction(58);
    } else if (model_.GetHintCount() == 1) {
        markHints();
        QueueAction(57);
    } else {
        int32_t found = -1;
        for (int32_t tried = 0; tried < kCellCount; ++tried) {
            model_.SetHintCell(model_.GetHintCell() + 1 < kCellCount ? model_.GetHintCell() + 1
                                                                     : 0);
            if (entry(model_.GetProblem().hintMachines, model_.GetHintCell()) != -1) {
                found = model_.GetHintCell();
                break;
            }
        }
        markHints();
        if (found != -1) {
            QueueAction(37, found, entry(model_.GetProblem().hintMachines, found));
            if (model_.GetProblem().arrangementLetter == 'A') {
                QueueAction(59);
            } else if (model_.GetProblem().arrangementLetter == 'R') {
                QueueAction(60);
            }
            QueueAction(39);
            QueueAction(18, found);
        }
    }
    RunNextAction();
}
