/*
 * Drives the Stadium's run: starting it, stepping, showing each generation and judging it. Play
 * asks for a timer firing and Step queues a single generation; both go through the same start
 * check, which may refuse with a spoken message. The queued actions lead back to ShowStep, which
 * animates, counts and judges the current grid and appends what follows to the same queue. The
 * model's flags link these calls: ShowStep clears ready-for-tick, which keeps Play and Step from
 * starting another generation, and next-stale tells whether the grid worked out ahead can be used.
 */
#include "activities/stadium/run/StadiumRun.h"

#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/animation/StadiumCellActors.h"
#include "activities/stadium/machines/FSM.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/model/StadiumModel.h"
#include "activities/stadium/problems/SJudging.h"
#include "activities/stadium/run/MStadiumRunPane.h"
#include "activities/stadium/run/StadiumActionQueue.h"
#include "activities/stadium/stage/StadiumControls.h"
#include "activities/stadium/stage/StadiumPalette.h"
#include "activities/stadium/stage/StadiumStage.h"
#include "framework/core/Random.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWButton.h"

#include <algorithm>
#include <vector>

using namespace stadiumids;
using namespace stadiumlayout;

namespace {

constexpr int32_t kProblemButtonPicture = 100241;
constexpr XPoint kProblemButtonPosition{178, 1};
constexpr int32_t kProblemButtonOrder = 0;
constexpr int32_t kNoTransition = 1000;
constexpr int32_t kStartSounds[3] = {180011, 180012, 180013};

} // namespace

StadiumRun::StadiumRun(MStadiumRunPane &owner, const Parts &parts)
    : owner_(owner), model_(parts.model), queue_(parts.queue), actors_(parts.actors),
      controls_(parts.controls), palette_(parts.palette), stage_(parts.stage) {}

void StadiumRun::Play() {
    if (!MayStartRun()) {
        return;
    }
    if (model_.GetMode() == StadiumModel::kFreePlay) {
        model_.Flags().SetRunMode(1);
    } else {
        // Outside free play the mode is 3 when the count already stands at the limit, else 2: with
        // a limit of 10, starting at 10 gives 3 and starting at 4 gives 2.
        model_.Flags().SetRunMode(
            model_.GetStepCount() == model_.Problem().GetData().stepLimit ? 3 : 2);
    }
    owner_.UpdateControls();
    PlayStartSound();
    if (model_.Flags().IsReadyForTick() != 0) {
        owner_.Fire();
    } else {
        model_.Flags().SetRunMode(0);
        owner_.UpdateControls();
    }
}

void StadiumRun::Step() {
    if (model_.Flags().IsReadyForTick() == 0) {
        return;
    }
    model_.Flags().SetStepping(1);
    if (!MayStartRun()) {
        model_.Flags().SetStepping(0);
        owner_.UpdateControls();
        return;
    }
    queue_.QueueAction(24);
    QueueGeneration();
    queue_.QueueAction(16);
    queue_.QueueAction(25);
    owner_.RunQueueLater();
}

bool StadiumRun::MayStartRun() {
    // Only a problem's first generation is checked; free play and a run already under way pass at
    // once.
    if (!model_.InProblemMode() || model_.GetStepCount() != 0) {
        return true;
    }
    if (!CheckPlacedCount()) {
        return false;
    }
    ShowStatePictures();
    model_.Problem().GetJudging()->Judge(*model_.GetCurrent(),
                                         0); // 'U' notes the layout the run starts from
    return true;
}

void StadiumRun::QueueGeneration() {
    queue_.QueueAction(15);
    queue_.QueueAction(11);
    // At step 0, or when the grid worked out ahead is stale, 12 steps the current grid; otherwise
    // 14 swaps in the grid that 13 prepared after the generation before.
    queue_.QueueAction(model_.GetStepCount() == 0 || model_.Flags().IsNextStale() != 0 ? 12 : 14);
    queue_.QueueAction(kShowStepAction);
    queue_.QueueAction(13);
}

void StadiumRun::ShowStep() {
    model_.Flags().SetReadyForTick(0);
    actors_.AnimateStep(*model_.GetCurrent());
    owner_.PlayMix(actors_.MixParts());
    actors_.StartStep();
    // Counted before judging, so the first generation is judged with 1; 0 stands for the starting
    // layout noted in MayStartRun.
    model_.CountStep();
    owner_.ShowStepCount();
    owner_.UpdateControls();
    // Entries added from here on go behind those already queued, so 13 and a single step's 16 and
    // 25 run before them.
    queue_.QueueAction(4);
    if (model_.InProblemMode()) {
        if (model_.Problem().GetJudging()->Judge(*model_.GetCurrent(), model_.GetStepCount())) {
            model_.Flags().SetSolved(1);
            owner_.UpdateControls();
            owner_.StopRun();
            for (int32_t code : {5, 8, 15}) {
                queue_.QueueAction(code);
            }
            const bool finalPattern = std::any_of(model_.Problem().GetData().finalMachines.begin(),
                                                  model_.Problem().GetData().finalMachines.end(),
                                                  [](int32_t machine) { return machine != -1; });
            if (model_.Problem().GetData().resultMediaFlag != 0) {
                queue_.QueueAction(63);
            } else if (finalPattern) {
                for (int32_t code : {64, 38, 64}) {
                    queue_.QueueAction(code);
                }
            }
            if (model_.Problem().GetData().solvedMedia != 0) {
                queue_.QueueAction(62);
            }
            // The order matters: the old problem fades out (72) and the clue award (30) comes
            // before the next problem is fetched and restored (1, 2). Its button and text return
            // (19) only after the refresh and the fade-in (3, 71). Then 6 and 9 take back the
            // solved flag and the busy cursor that 5 and 8 set.
            for (int32_t code : {72, 30, 1, 2, 3, 71, 19, 6, 9, 52, 16}) {
                queue_.QueueAction(code);
            }
        } else if (model_.GetStepCount() == model_.Problem().GetData().stepLimit) {
            for (int32_t code : {5, 15, 31, 6, 16}) {
                queue_.QueueAction(code);
            }
        }
    }
    owner_.WaitForAnimations();
}

void StadiumRun::ShowFinalPattern() {
    // The current grid is about to be replaced by a pattern that no step produced, so the grid
    // worked out ahead no longer follows from it.
    model_.Flags().SetNextStale(1);
    model_.GetCurrent()->ClearAll();
    owner_.RefreshCells();
    const auto entry = [](const std::vector<int32_t> &table, int32_t cell) {
        return static_cast<size_t>(cell) < table.size() ? table[static_cast<size_t>(cell)] : -1;
    };
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const int32_t machine = entry(model_.Problem().GetData().finalMachines, cell);
        const int32_t state = entry(model_.Problem().GetData().finalStates, cell);
        if (machine != -1 && state != -1) {
            model_.GetCurrent()->SetCell(machine, state, cell, kNoTransition);
        }
    }
    owner_.RefreshCells();
    actors_.AnimateTransitions(model_.Problem().GetData().finalTransitions);
    if (!actors_.MixParts().empty()) {
        owner_.PlayMix(actors_.MixParts());
    }
    owner_.WaitForAnimations();
}

bool StadiumRun::CheckPlacedCount() {
    const int32_t n = model_.GetPlacedCount();
    const int32_t required = model_.Problem().GetData().requiredCount;
    int32_t refusal = 0;
    // 'A' wants exactly the required number: with 5 required, 4 placed gives 44, 3 gives 45, 6
    // gives 46 and 7 gives 47. Five placed with one of them outside the counted cells gives 51.
    if (model_.Problem().GetData().arrangementLetter == 'A') {
        if (n < required) {
            refusal = n + 1 == required ? 44 : 45;
        } else if (n > required) {
            refusal = n == required + 1 ? 46 : 47;
        } else {
            int32_t counted = 0;
            for (int32_t cell = 0; cell < kCellCount; ++cell) {
                if (model_.GetCurrent()->CellMachine(cell) != nullptr &&
                    static_cast<size_t>(cell) < model_.Problem().GetData().countedCells.size() &&
                    model_.Problem().GetData().countedCells[static_cast<size_t>(cell)] != ' ') {
                    ++counted;
                }
            }
            refusal = counted != required ? 51 : 0;
        }
    } else if (model_.Problem().GetData().arrangementLetter == 'R') {
        // The required count is negated before comparing: -3 asks for exactly 3, so 4 placed gives
        // 48, 5 gives 49 and 2 gives 50.
        if (n > -required) {
            refusal = n == 1 - required ? 48 : 49;
        } else if (n < -required) {
            refusal = 50;
        }
    }
    if (refusal == 0) {
        return true;
    }
    Refuse(refusal);
    return false;
}

void StadiumRun::ShowStatePictures() {
    if (model_.Problem().GetData().fixedCells.size() < static_cast<size_t>(kCellCount)) {
        return;
    }
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const FSM *machine = model_.GetCurrent()->CellMachine(cell);
        if (machine != nullptr &&
            model_.Problem().GetData().fixedCells[static_cast<size_t>(cell)] != ' ') {
            // FadeCell gives fixed cells their machine's picture at step 0; this switches them to
            // the picture of the machine's state as the run starts.
            actors_.Get(cell)->SetSpriteID(StateMediaId(machine->GetState()));
        }
    }
}

void StadiumRun::PlayStartSound() {
    std::vector<SMixChoice> &parts = actors_.MixParts();
    // This is the actors' own list, used again here, so whatever it held is dropped.
    parts.clear();
    parts.push_back(SMixChoice{kStartSounds[RandomInRange(0, 3)], 0, 0, 0});
    owner_.PlayMix(parts);
}

void StadiumRun::FadeCell(int32_t cell, int32_t direction) {
    const FSM *machine = model_.GetCurrent()->CellMachine(cell);
    int32_t picture = -1;
    if (machine != nullptr) {
        const bool fixed =
            model_.GetMode() == StadiumModel::kProblems && model_.GetStepCount() == 0 &&
            static_cast<size_t>(cell) < model_.Problem().GetData().fixedCells.size() &&
            model_.Problem().GetData().fixedCells[static_cast<size_t>(cell)] != ' ';
        picture = fixed ? StadiumModel::MachinePicture(machine->GetMachine())
                        : StateMediaId(machine->GetState());
    }
    actors_.FadeCell(cell, picture, direction);
}

void StadiumRun::FadeAll(int32_t direction) {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        FadeCell(cell, direction);
    }
    for (int32_t slot = 0; slot < kPaletteCount; ++slot) {
        const int32_t machine = model_.PaletteMachine(model_.GetKind(), slot);
        if (machine == -1) {
            continue;
        }
        if (XSpriteAnimation *picture = palette_.GetPicture(slot)) {
            picture->SetVisible(false);
        }
        actors_.FadePicture(StateMediaId(InitialStateOf(machine)),
                            stage_.PaletteGrid().Anchor(slot), stage_.PaletteGrid().CellId(slot),
                            direction);
    }
    // Fading in hides the statement and the button just as fading out does, so action 19 has to
    // show them afterwards.
    owner_.ShowProblemText(false);
    if (FWButton *button = controls_.GetControl(kProblemControl)) {
        button->SetVisible(false);
    }
    actors_.FadeButton(kProblemButtonPicture, kProblemButtonPosition, kProblemButtonOrder,
                       direction);
    owner_.WaitForAnimations();
}

void StadiumRun::Refuse(int32_t action) {
    queue_.QueueAction(action);
    // The refusal is spoken by the queue, so it needs a run command to get under way.
    owner_.RunQueueLater();
}

void StadiumRun::ResetRun() {
    model_.RestartFromCurrent();
    owner_.ShowStepCount();
    owner_.RefreshCells();
    owner_.UpdateControls();
}
