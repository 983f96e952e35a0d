/*
 * Moves a plane between its home and a place in the shared grid. SetLevel gives up the old place,
 * takes a new one and jumps there, while Glide starts a timer whose firings step the plane down
 * until SetLevel(0) puts it home. LeavePlace finds the slot by level_ and place_, so both must
 * match the grid.
 */
#include "activities/airshow/simulator/ASimulatorPlane.h"

#include "activities/airshow/simulator/AMoveTimer.h"

#include <utility>

ASimulatorPlane::ASimulatorPlane(std::shared_ptr<ASimulatorGrid> grid, XAnimationLayer *layer,
                                 int32_t spriteId, const XPoint &home)
    : AFlashingAnim(layer, spriteId, home), grid_(std::move(grid)) {
    SetScale(kRestScale, kRestScale);
}

ASimulatorPlane::~ASimulatorPlane() {
    moveTimer_.reset();
    LeavePlace();
}

void ASimulatorPlane::LeavePlace() {
    grid_->Leave(this, level_, place_);
}

int32_t ASimulatorPlane::TakePlace(int32_t level) {
    return grid_->Take(this, level);
}

void ASimulatorPlane::ClearGrid(ASimulatorGrid &grid) {
    // Level 0 makes a later LeavePlace do nothing, as the place is already free.
    grid.Clear([](ASimulatorPlane &plane) { plane.level_ = 0; });
}

void ASimulatorPlane::SetLevel(int32_t level) {
    if (level < 0 || level > kLevels) {
        return;
    }
    // A plane put somewhere glides no more (a reset may come while it glides).
    moveTimer_.reset();
    LeavePlace();
    if (level == 0) {
        SetScale(kRestScale, kRestScale);
        MoveTo(GetHome());
        level_ = 0;
        return;
    }
    level_ = level;
    place_ = static_cast<uint16_t>(TakePlace(level));
    SetScale(kFixedOne, kFixedOne);
    MoveTo(XPoint(kPlaceX[place_], kLevelY[static_cast<size_t>(level - 1)]));
}

void ASimulatorPlane::Glide() {
    if (!moveTimer_) {
        moveTimer_ = std::make_unique<AMoveTimer>(this);
        // The place is freed while level_ still names it.
        LeavePlace();
        level_ = 0;
        return;
    }
    const XPoint at = GetPosition();
    const XPoint home = GetHome();
    if (at.y < home.y) {
        // From 10 right of home the offset goes 10, 7, 4, 1 and then stays; SetLevel(0) closes the
        // last gap.
        const int32_t dx = at.x - home.x >= 4 ? -3 : (home.x - at.x >= 4 ? 3 : 0);
        OffsetBy(dx, 5);
        return;
    }
    // Ends the glide: the timer goes from within its own firing, which the framework allows.
    SetLevel(0);
}
