/*
 * Carries one machine from the press to the release and turns the drop into an edit of the model,
 * a refusal or nothing. The calls go PickUp, Begin, Move, Drop, End. The press point kept by
 * PickUp marks the drag as running and later tells Drop where the machine came from, so Drop may
 * run only after a successful PickUp and before End. Drop does not clear the drag itself. After an
 * edit the owner starts the run over.
 */
#include "activities/stadium/stage/StadiumDrag.h"

#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/animation/StadiumCellActors.h"
#include "activities/stadium/machines/FSM.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/model/StadiumModel.h"
#include "activities/stadium/stage/MStadiumDragRun.h"
#include "activities/stadium/stage/SRectGrid.h"
#include "framework/display/XSpriteAnimation.h"

using namespace stadiumids;

StadiumDrag::StadiumDrag(SRectGrid &cells, SRectGrid &palette, StadiumModel &model,
                         StadiumCellActors &actors, MStadiumDragRun &owner)
    : cells_(cells), palette_(palette), model_(model), actors_(actors), owner_(owner) {}

// Defaulted here, where XSpriteAnimation is complete, because unique_ptr needs the full type to
// delete it.
StadiumDrag::~StadiumDrag() = default;

void StadiumDrag::End() {
    anchor_.reset();
    start_.reset();
    sprite_.reset();
}

// The result reads the stored press point, so the previous drag must have been ended for a miss to
// answer false.
bool StadiumDrag::PickUp(const XPoint &p) {
    if (palette_.HitCell(p)) {
        const int32_t machine = model_.PaletteMachine(model_.GetKind(), palette_.CellAt(p));
        if (machine != -1) {
            anchor_ = palette_.AnchorAt(p);
            start_ = p;
            machine_ = machine;
        }
    } else if (cells_.HitCell(p)) {
        const int32_t cell = cells_.CellAt(p);
        const FSM *machine = model_.GetCurrent() ? model_.GetCurrent()->CellMachine(cell) : nullptr;
        if (machine != nullptr &&
            (model_.GetMode() == StadiumModel::kFreePlay || model_.Problem().IsOpen(cell))) {
            anchor_ = cells_.Anchor(cell);
            start_ = p;
            machine_ = machine->GetMachine();
            // Only the picture hides; the model keeps the machine in its seat until the drop. Each
            // drop that changes nothing therefore has to show the actor again.
            actors_.Get(cell)->SetVisible(false);
        }
    }
    return start_.has_value();
}

void StadiumDrag::Begin(XAnimationLayer *layer, const XPoint &where) {
    sprite_ = std::make_unique<XSpriteAnimation>(layer);
    // EndId is one past the last cell's id, so the dragged picture's order number follows theirs.
    sprite_->SetOrder(cells_.EndId());
    sprite_->SetSpriteIDAndMoveTo(StateMediaId(InitialStateOf(machine_)), anchor_.value_or(where));
}

void StadiumDrag::Move(const XPoint &where) {
    if (sprite_) {
        // The difference is the centre offset negated, the same for every cell. For a 40 by 60
        // model with no extra offset it is (-20, -30), which puts the picture's middle under the
        // mouse.
        sprite_->MoveTo(where + (cells_.Anchor(0) - cells_.Centre(0)));
    }
}

void StadiumDrag::Drop(const XPoint &p) {
    const int32_t source = cells_.FindCell(*start_);
    // A press on the palette lies in no seat, so FindCell answers the count. This relies on the
    // two grids not overlapping.
    if (source == cells_.GetCount()) {
        DropFromPalette(p);
    } else {
        DropFromGrid(p, source);
    }
}

void StadiumDrag::DropFromPalette(const XPoint &p) {
    const int32_t target = cells_.FindCell(p);
    // A palette drop outside the seats needs no undoing, since nothing was hidden or changed.
    if (target == cells_.GetCount()) {
        return;
    }
    if (model_.GetMode() == StadiumModel::kProblems && model_.GetStepCount() != 0) {
        owner_.Refuse(kRunStartedInProblem);
        return;
    }
    if (model_.GetCurrent()->CellMachine(target) != nullptr) {
        owner_.Refuse(kSeatTaken);
        return;
    }
    model_.PlaceMachine(machine_, target);
    owner_.ResetRun();
}

void StadiumDrag::DropFromGrid(const XPoint &p, int32_t source) {
    const int32_t target = cells_.FindCell(p);
    const bool onGrid = target != cells_.GetCount();
    if (model_.GetMode() == StadiumModel::kProblems && model_.GetStepCount() != 0) {
        actors_.Show(source, model_.GetCurrent());
        // The hint is asked for only when the machine was let go somewhere else; putting it back
        // on its own seat stays silent.
        if ((!onGrid || target != source) && model_.Visit().FirstProblemDropHint()) {
            owner_.Refuse(kRunStartedInProblem);
        }
        return;
    }
    // This comes before the arrangement test, so a machine can be taken off the grid under any
    // arrangement letter.
    if (!onGrid) {
        model_.RemoveMachine(source);
        owner_.ResetRun();
        return;
    }
    // In a problem, machines move from seat to seat only where the child is to add some.
    if (model_.GetMode() == StadiumModel::kProblems &&
        model_.Problem().GetData().arrangementLetter != 'A') {
        actors_.Show(source, model_.GetCurrent());
        return;
    }
    if (model_.GetCurrent()->CellMachine(target) == nullptr) {
        model_.MoveMachine(machine_, source, target);
        owner_.ResetRun();
        return;
    }
    // The model still holds the dragged machine at its source, so a drop on the same seat also
    // finds it taken. From seat 3 to seat 3 is no refusal; the picture just returns.
    if (target != source) {
        owner_.Refuse(kSeatTaken);
    }
    actors_.Show(source, model_.GetCurrent());
}
