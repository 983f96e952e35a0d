/*
 * Places simulator planes on a grid shared by all of them, and glides them back to their home
 * positions. SetLevel puts a plane on a level at full scale, or home at rest scale for level 0.
 * The first call of Glide starts the timer and frees the plane's place; the timer then calls Glide
 * again for each step until SetLevel(0) ends it.
 */
#include "activities/airshow/ASimulatorPlane.h"

#include "activities/airshow/AMoveTimer.h"

int32_t ASimulatorPlane::liveCount_ = 0;
std::array<std::array<ASimulatorPlane *, ASimulatorPlane::kPlaces>, ASimulatorPlane::kLevels>
    ASimulatorPlane::grid_{};

ASimulatorPlane::ASimulatorPlane(XAnimationLayer *layer, int32_t spriteId, const XPoint &home)
    : AFlashingAnim(layer, spriteId, home) {
    SetScale(kRestScale, kRestScale);
    ++liveCount_;
}

ASimulatorPlane::~ASimulatorPlane() {
    moveTimer_.reset();
    LeavePlace();
    if (--liveCount_ == 0) {
        grid_ = {};
    }
}

ASimulatorPlane *ASimulatorPlane::GetGridPlace(int32_t level, int32_t place) {
    if (level < 1 || level > kLevels || place < 0 || place >= kPlaces) {
        return nullptr;
    }
    return grid_[static_cast<size_t>(level - 1)][static_cast<size_t>(place)];
}

// Empties the slot only if it still holds this plane, so another plane recorded there stays. It
// reads level_ and place_, so it must run before either changes.
void ASimulatorPlane::LeavePlace() {
    if (level_ >= 1 && level_ <= kLevels) {
        ASimulatorPlane *&slot = grid_[static_cast<size_t>(level_ - 1)][place_];
        if (slot == this) {
            slot = nullptr;
        }
    }
}

int32_t ASimulatorPlane::TakePlace(int32_t level) {
    auto &places = grid_[static_cast<size_t>(level - 1)];
    const size_t place = places[0] == nullptr ? 0 : 1;
    places[place] = this;
    return static_cast<int32_t>(place);
}

// The planes forget their levels but keep their position and scale on the screen.
void ASimulatorPlane::ClearGrid() {
    for (auto &places : grid_) {
        for (ASimulatorPlane *&plane : places) {
            if (plane != nullptr) {
                plane->level_ = 0;
                plane = nullptr;
            }
        }
    }
}

void ASimulatorPlane::SetLevel(int32_t level) {
    if (level < 0 || level > kLevels) {
        return;
    }
    // A plane put somewhere glides no more (a reset may come while it glides).
    moveTimer_.reset();
    // Leaving first lets a plane set again on its own level find its old place free.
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
        LeavePlace();
        level_ = 0;
        return;
    }
    const XPoint at = GetPosition();
    const XPoint home = GetHome();
    if (at.y < home.y) {
        // Sideways steps stop within 3 pixels of home: 10 to the right goes 10, 7, 4, 1 and then
        // straight down. SetLevel(0) closes the remaining gap.
        const int32_t dx = at.x - home.x >= 4 ? -3 : (home.x - at.x >= 4 ? 3 : 0);
        OffsetBy(dx, 5);
        return;
    }
    // Ends the glide: the timer goes from within its own firing, which the framework allows.
    SetLevel(0);
}
