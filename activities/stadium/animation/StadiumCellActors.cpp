/*
 * Drives the seats' actors and the picture fades through one animation manager. Make must come
 * first, because the step, transition and fade calls rely on the manager and the actors it
 * creates. A generation takes two calls: AnimateStep scripts the actors and lists them in
 * stepActors_, and StartStep hands that list to the manager. AnimateStep and AnimateTransitions
 * both refill mixParts_ from empty, so the sounds of one have to be fetched before the other runs.
 */
#include "activities/stadium/animation/StadiumCellActors.h"

#include "activities/stadium/animation/SAnimationManager.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/animation/SManagedPixcelAnimation.h"
#include "activities/stadium/machines/CellAction.h"
#include "activities/stadium/machines/FSM.h"
#include "activities/stadium/machines/FSMVocabulary.h"
#include "activities/stadium/machines/StadiumAutomata.h"
#include "activities/stadium/stage/SRectGrid.h"
#include "framework/core/Random.h"
#include "platform/DebugLog.h"

#include <string>

using namespace stadiumlayout;

namespace {

constexpr int32_t kBumpPicture = 140199;
// A machine whose transition has this value plays nothing in a generation, and a vanish that
// carries it is skipped too.
constexpr int32_t kNoTransition = 1000;
// Crowd sounds by a draw of 0 to 13: the first six twice as likely as the last two.
constexpr int32_t kCrowdSounds[14] = {189992, 189992, 189993, 189993, 189994, 189994, 189995,
                                      189995, 189996, 189996, 189997, 189997, 189998, 189999};
constexpr int32_t kBumpSounds[3] = {188000, 188001, 188002};

SMixChoice Part(int32_t id) {
    return {id, 0, 0, 0};
}

} // namespace

StadiumCellActors::StadiumCellActors(const SRectGrid &cells) : cells_(cells) {}

// The actors and the seats' fades go here. The other fades are declared after the manager, and
// members are destroyed in reverse order, so they too are gone before it.
StadiumCellActors::~StadiumCellActors() {
    Delete();
}

// Leaves the manager, the button's fade and the palette's fades alone. stepActors_ keeps its bare
// pointers to the actors destroyed here, so StartStep must not follow until Make and AnimateStep
// have run again.
void StadiumCellActors::Delete() {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        actors_[static_cast<size_t>(cell)].reset();
        cellFaders_[static_cast<size_t>(cell)].reset();
    }
}

void StadiumCellActors::DeleteManager() {
    manager_.reset();
}

void StadiumCellActors::Make(XAnimationLayer *layer, MStadiumAnimationPane &pane) {
    layer_ = layer;
    manager_ = std::make_unique<SAnimationManager>(layer, &pane);
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        auto actor =
            std::make_unique<SManagedClassicAnimation>(cells_.Anchor(cell), layer, XPoint(0, 0), 0);
        actor->SetOrder(cells_.CellId(cell));
        actor->SetVisible(false);
        actors_[static_cast<size_t>(cell)] = std::move(actor);
    }
}

// Also null before Make and after Delete, when the slots are empty.
SManagedClassicAnimation *StadiumCellActors::Get(int32_t cell) const {
    if (cell < 0 || cell >= kCellCount) {
        return nullptr;
    }
    return actors_[static_cast<size_t>(cell)].get();
}

void StadiumCellActors::Show(int32_t cell, const StadiumAutomata *grid) {
    SManagedClassicAnimation *actor = Get(cell);
    if (actor == nullptr || grid == nullptr) {
        return;
    }
    // A script still under way is finished first, so that the picture and place set below are the
    // ones that stay.
    actor->RunToEnd();
    actor->SetOrder(cells_.CellId(cell));
    const FSM *machine = grid->CellMachine(cell);
    if (machine == nullptr) {
        actor->SetVisible(false);
        return;
    }
    actor->SetSpriteIDAndMoveTo(StateMediaId(machine->GetState()), cells_.Anchor(cell));
    actor->SetVisible(true);
}

// ---- A generation ---------------------------------------------------------------------------

XPoint StadiumCellActors::QuarterOffset(int32_t cell, int32_t direction) const {
    // Directions 0 to 3 are up, down, left and right; 4 to 7 are up-left, down-left, up-right and
    // down-right, with y growing downwards. For a seat 61 wide and 40 high, direction 6 gives w =
    // 15 (whole division) and h = 10, so the offset is (15, -10).
    const int32_t w = cells_.CellWidth(cell) / 4;
    const int32_t h = cells_.CellHeight(cell) / 4;
    static constexpr int32_t kDx[8] = {0, 0, -1, 1, -1, -1, 1, 1};
    static constexpr int32_t kDy[8] = {-1, 1, 0, 0, -1, 1, -1, 1};
    // An action outside 0 to 7 is not a move, so a bump for it stays on the spot.
    if (direction < 0 || direction > 7) {
        return XPoint(0, 0);
    }
    return XPoint(kDx[direction] * w, kDy[direction] * h);
}

// A seat may turn up more than once in a generation, say with a transition and a blocked move. The
// flag lets its actor into the list once, so StartStep does not add it to the manager twice.
void StadiumCellActors::StartActor(int32_t cell, StartedActors &started) {
    if (!started[static_cast<size_t>(cell)]) {
        started[static_cast<size_t>(cell)] = true;
        stepActors_.push_back(Get(cell));
    }
}

void StadiumCellActors::AnimateBump(const CellAction &entry, StartedActors &started) {
    SManagedClassicAnimation *actor = Get(entry.cell);
    if (actor == nullptr) {
        return;
    }
    const XPoint offset = QuarterOffset(entry.cell, entry.action);
    // A machine of -1 marks a plain move, which slides with its state's picture; any other value
    // marks a spawn, which gets just the offset and the bump picture.
    if (entry.machine == -1) {
        actor->SlideAndBump(offset, StateMediaId(entry.state), kBumpPicture);
    } else {
        actor->BumpSpawn(offset, kBumpPicture);
    }
    StartActor(entry.cell, started);
}

void StadiumCellActors::AnimateAction(const CellAction &entry, StartedActors &started) {
    SManagedClassicAnimation *actor = Get(entry.cell);
    if (actor == nullptr || entry.spawnState != -1) {
        return;
    }
    if (entry.action == 0 || entry.action == 1) {
        // Rows are drawn in perspective: the column's next seat lies off to one side.
        const int32_t neighbour = entry.cell + (entry.action == 0 ? -kSide : kSide);
        // A quarter of the way between the two centres: 300 here and 284 at the neighbour give dx
        // = -4. At the edge of the grid there is no neighbour to measure, and the slide goes
        // straight up or down.
        const int32_t dx = neighbour >= 0 && neighbour < kCellCount
                               ? (cells_.Centre(neighbour).x - cells_.Centre(entry.cell).x) / 4
                               : 0;
        const int32_t h = cells_.CellHeight(entry.cell) / 4;
        actor->Slide(XPoint(dx, entry.action == 0 ? -h : h), StateMediaId(entry.state));
        StartActor(entry.cell, started);
    } else if (entry.action >= 2 && entry.action <= 7) {
        // Sideways and diagonal moves take a quarter of the seat's own size; the perspective
        // correction applies to 0 and 1 alone.
        actor->Slide(QuarterOffset(entry.cell, entry.action), StateMediaId(entry.state));
        StartActor(entry.cell, started);
    } else if (entry.action == CellAction::kVanish && entry.transition != kNoTransition) {
        // PlayTransition fills the part with the transition's sounds. A first entry of 0 means it
        // has none, and nothing joins the mix.
        SMixChoice part{};
        actor->PlayTransition(entry.transition, part);
        if (part[0] != 0) {
            mixParts_.push_back(part);
        }
        StartActor(entry.cell, started);
    }
    // Spawns and becomes (153 to 170) show with the cells' refresh after the animations.
}

// Transitions are scripted first, then collisions, blocked moves and actions. A seat found in
// several of these gets its scripts in that order.
void StadiumCellActors::AnimateStep(const StadiumAutomata &grid) {
    stepActors_.clear();
    mixParts_.clear();
    // The upper bound is exclusive, since the draw indexes a table of 14. The crowd goes in
    // unconditionally, so the mix of a generation is not empty even when no seat changes.
    mixParts_.push_back(Part(kCrowdSounds[RandomInRange(0, 14)]));
    StartedActors started{};
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const FSM *machine = grid.CellMachine(cell);
        if (machine == nullptr || machine->GetTransition() == kNoTransition) {
            continue;
        }
        SMixChoice part{};
        Get(cell)->PlayTransition(machine->GetTransition(), part);
        if (part[0] != 0) {
            mixParts_.push_back(part);
        }
        StartActor(cell, started);
    }
    const std::vector<CellAction> &collisions = grid.GetCollisions();
    if (!collisions.empty()) {
        // One draw serves all the copies: 1 to 4 collisions mix the sound once, 5 or 6 twice, 7 or
        // more three times. Blocked moves bump without adding a sound.
        const SMixChoice bump = Part(kBumpSounds[RandomInRange(0, 3)]);
        mixParts_.push_back(bump);
        if (collisions.size() > 4) {
            mixParts_.push_back(bump);
        }
        if (collisions.size() > 6) {
            mixParts_.push_back(bump);
        }
        for (const CellAction &entry : collisions) {
            AnimateBump(entry, started);
        }
    }
    for (const CellAction &entry : grid.GetBlocked()) {
        AnimateBump(entry, started);
    }
    for (const CellAction &entry : grid.GetActions()) {
        AnimateAction(entry, started);
    }
}

// Call it once for each AnimateStep: the list is emptied there and not here, so a second call
// would add the same actors again.
void StadiumCellActors::StartStep() {
    for (SManagedClassicAnimation *actor : stepActors_) {
        manager_->AddClassic(actor);
    }
}

void StadiumCellActors::AnimateTransitions(const std::vector<int32_t> &transitions) {
    mixParts_.clear();
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        // A list shorter than the grid is allowed: with 10 entries, seats 10 to 48 read as -1 and
        // are skipped. Here -1 means no transition, where a generation uses kNoTransition.
        const int32_t transition = static_cast<size_t>(cell) < transitions.size()
                                       ? transitions[static_cast<size_t>(cell)]
                                       : -1;
        if (transition == -1) {
            continue;
        }
        SManagedClassicAnimation *actor = Get(cell);
        SMixChoice part{};
        actor->PlayTransition(transition, part);
        if (part[0] != 0) {
            mixParts_.push_back(part);
        }
        // The actor goes to the manager at once, without stepActors_, so no StartStep is needed
        // afterwards.
        manager_->AddClassic(actor);
    }
}

// ---- Fades ----------------------------------------------------------------------------------

std::unique_ptr<SManagedPixcelAnimation>
StadiumCellActors::MakeFader(int32_t picture, const XPoint &at, int32_t order, int32_t direction) {
    std::unique_ptr<SManagedPixcelAnimation> fader;
    try {
        // The constructor throws for a missing image before the manager has heard of the fade, so
        // a failure leaves nothing to undo.
        fader = std::make_unique<SManagedPixcelAnimation>(picture, layer_);
    } catch (const std::exception &error) {
        // A missing picture: the place simply shows nothing.
        platform::DebugLog(std::string("Stadium: no fade for picture ") + std::to_string(picture) +
                           ": " + error.what() + "\n");
        return nullptr;
    }
    fader->MoveTo(at);
    fader->SetOrder(order);
    // The manager gets a bare pointer. The caller must keep the returned owner, because dropping
    // it destroys the fade.
    manager_->AddFader(fader.get(), direction);
    return fader;
}

void StadiumCellActors::FadeCell(int32_t cell, int32_t picture, int32_t direction) {
    SManagedClassicAnimation *actor = Get(cell);
    actor->RunToEnd();
    actor->SetVisible(false);
    std::unique_ptr<SManagedPixcelAnimation> &fader = cellFaders_[static_cast<size_t>(cell)];
    // The seat's former fade goes before a new one is made, so the two are not on the layer
    // together; for -1 nothing replaces it.
    fader.reset();
    if (picture == -1) {
        return;
    }
    fader = MakeFader(picture, cells_.Anchor(cell), cells_.CellId(cell), direction);
}

void StadiumCellActors::FadePicture(int32_t picture, const XPoint &at, int32_t order,
                                    int32_t direction) {
    // Each call adds a fade instead of replacing the last, and they gather until EndFades.
    if (auto fader = MakeFader(picture, at, order, direction)) {
        paletteFaders_.push_back(std::move(fader));
    }
}

void StadiumCellActors::FadeButton(int32_t picture, const XPoint &at, int32_t order,
                                   int32_t direction) {
    buttonFader_ = MakeFader(picture, at, order, direction);
    // Set even when the picture was missing and no fade was made. The fades of seats and palette
    // do not touch it; EndFades clears it.
    fading_ = 1;
}

// Actors hidden by FadeCell stay hidden; Show brings back those whose seats hold a machine.
void StadiumCellActors::EndFades() {
    for (std::unique_ptr<SManagedPixcelAnimation> &fader : cellFaders_) {
        fader.reset();
    }
    buttonFader_.reset();
    paletteFaders_.clear();
    fading_ = 0;
}
