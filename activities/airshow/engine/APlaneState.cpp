/*
 * Runs one plane through its orders. HandleEvent stores a target or a trick and sets an ordered
 * state, Go moves a waiting state on once the clearance is granted, and MotionDone turns the end
 * of a motion into the next waiting or resting state. A trick, for instance, goes from kAirOrdered
 * to kLeaveLevel on a go, to kTrickReady on code 16, and to kTrickMotion on the next granted go.
 * Fuel is charged when the order is given, not when it is flown. Each change of level_ outside a
 * trial must be matched by a move between the engine's level lists.
 */
#include "activities/airshow/engine/APlaneState.h"

#include "activities/airshow/engine/APlaneEngine.h"
#include "activities/airshow/engine/FlightClearance.h"

#include <cstddef>

namespace {

constexpr int32_t kGiveBack = FlightClearance::kGiveBack;

} // namespace

APlaneState::APlaneState(APlaneEngine *engine, uint16_t plane, bool trial)
    : engine_(engine), plane_(plane), trial_(trial) {}

bool APlaneState::FuelUnlimited() const {
    return engine_->IsFuelUnlimited();
}

void APlaneState::Report(int32_t event, int32_t a, int32_t b) {
    // A trial copy only answers the check; the pane must not hear of it.
    if (!trial_) {
        engine_->ReportPlaneEvent(event, plane_, a, b);
    }
}

bool APlaneState::AskClearance(int32_t kind) {
    return engine_->RequestClearance(kind, plane_);
}

int32_t APlaneState::ClimbCost(int32_t levels) {
    return levels >= 1 && levels <= 3 ? kCosts[static_cast<size_t>(levels - 1)] : 0;
}

int32_t APlaneState::TrickCost(int32_t trick) {
    // Trick 0 reads index 4 and costs 2; trick 8 reads index 12 and costs 4. A trick outside the
    // range costs 0, which is why CanFlyTrick checks the range itself.
    return trick >= 0 && trick < kTrickCount ? kCosts[static_cast<size_t>(trick + 4)] : 0;
}

void APlaneState::SetState(int32_t state) {
    // Setting the same state again reports nothing.
    if (state == state_) {
        return;
    }
    state_ = state;
    Report(3, state_, IsBusy() ? 1 : 0);
}

void APlaneState::SetFuel(uint16_t fuel) {
    fuel_ = fuel > 9 ? kFullTank : fuel;
    Report(6, fuel_);
}

bool APlaneState::CanAfford(int32_t cost) const {
    return FuelUnlimited() || fuel_ >= cost;
}

void APlaneState::Charge(int32_t cost) {
    if (FuelUnlimited()) {
        return;
    }
    // Compared before subtracting, so the unsigned result cannot wrap: fuel 5 less 2 leaves 3,
    // while fuel 2 less 3 leaves 0.
    SetFuel(cost < fuel_ ? static_cast<uint16_t>(fuel_ - cost) : 0);
}

bool APlaneState::CanClimbTo(int32_t level) const {
    // Staying level or descending is free.
    return level <= level_ || CanAfford(ClimbCost(level - level_));
}

bool APlaneState::CanFlyTrick(int32_t trick) const {
    return trick >= 0 && trick < kTrickCount && CanAfford(TrickCost(trick));
}

uint16_t APlaneState::FuelForDisplay() const {
    return FuelUnlimited() ? kFullTank : fuel_;
}

void APlaneState::MoveBetweenLists(int32_t from, int32_t to) {
    engine_->MovePlaneBetweenLevels(this, from, to);
}

bool APlaneState::MoveToTarget(bool bottomUp) {
    // A bottom-up pass moves planes down and a top-down pass moves them up: a plane at level 1
    // bound for 3 waits through a bottom-up pass. A target equal to the level passes either way.
    if ((bottomUp && target_ > level_) || (!bottomUp && target_ < level_)) {
        return false;
    }
    Report(2, target_);
    // Must come before level_ changes, since it needs the old level to find the list the plane
    // leaves.
    MoveBetweenLists(level_, target_);
    level_ = target_;
    target_ = kNone;
    return true;
}

void APlaneState::Go(bool bottomUp) {
    if (state_ < kClimbOrdered || state_ > kRefuelling) {
        return;
    }
    // Refuelling needs no clearance and ends on the next go.
    if (state_ == kRefuelling) {
        SetFuel(kFullTank);
        engine_->PlaneDone(plane_);
        SetState(kOnGround);
        return;
    }
    // States 2 to 9 ask for kinds 0 to 7, so kLandingWaiting (8) asks for 6. When refused, the
    // plane keeps its state and asks again on the next go.
    if (!AskClearance(state_ - 2)) {
        return;
    }
    switch (state_) {
    case kClimbOrdered:
        if (target_ != kNone) {
            // A plane on the ground has no lower target, so passing false lets it move whatever
            // the pass direction is.
            MoveToTarget(false);
        }
        SetState(kTakeOff);
        break;
    case kAfterCode3:
        SetState(kMotionAfter3);
        break;
    case kLevelChangeReady:
        if (target_ == kNone) {
            SetState(kLevelChange);
        } else if (MoveToTarget(bottomUp)) {
            SetState(kLevelChange);
        } else {
            // The clearance was granted but this pass goes the wrong way, so it is handed back for
            // other planes; the state stays and a later go tries again.
            AskClearance(kGiveBack);
        }
        break;
    case kRejoinWaiting:
        SetState(kRejoin);
        break;
    case kAirOrdered:
        SetState(kLeaveLevel);
        break;
    case kTrickReady:
        Report(9, trick_);
        SetState(kTrickMotion);
        // Cleared so that a later code 16 does not start the same trick again.
        trick_ = kNone;
        break;
    case kLandingWaiting:
        SetState(kLanding);
        break;
    case kAfterCode12:
        SetState(kMotionAfter9);
        break;
    default:
        break;
    }
}

bool APlaneState::HandleEvent(int32_t event, uint16_t arg) {
    switch (event) {
    case kGo:
        Go(arg != 0);
        return true;
    case kChangeAltitude: {
        // Cleared first, so a level above 3 drops the earlier target and leaves the state alone.
        target_ = kNone;
        if (arg > kTopLevel) {
            return true;
        }
        target_ = arg;
        if (target_ > level_) {
            // Going from level 1 to 3 charges ClimbCost(2), which is 1. CanClimbTo is the separate
            // check; this only charges.
            Charge(ClimbCost(target_ - level_));
        }
        SetState(OnGround() ? kClimbOrdered : kAirOrdered);
        return true;
    }
    case kRefuel:
        if (OnGround()) {
            SetState(kRefuelling);
        }
        return true;
    case kTrick:
        // Tested before anything changes, so a refused trick leaves state and fuel untouched.
        if (!CanFlyTrick(arg)) {
            return false;
        }
        trick_ = arg;
        SetState(kAirOrdered);
        Report(8, trick_);
        Charge(TrickCost(trick_));
        return true;
    case kResetToGround:
        Report(10, 0);
        AskClearance(kGiveBack);
        if (InAir()) {
            MoveBetweenLists(level_, 0);
        }
        level_ = 0;
        target_ = kNone;
        trick_ = kNone;
        SetFuel(0);
        SetState(kOnGround);
        return true;
    default:
        return true;
    }
}

void APlaneState::ForcedLanding() {
    if (FuelUnlimited()) {
        return;
    }
    Report(7, 0);
    target_ = kNone;
    // The plane leaves its air level's list at once, so the level no longer counts it.
    MoveBetweenLists(level_, 0);
    level_ = 0;
    SetState(kLandingWaiting);
}

void APlaneState::DoneAndLandWhenDry() {
    SetState(kRejoinWaiting);
    engine_->PlaneDone(plane_);
    // With unlimited fuel an empty tank is harmless: ForcedLanding returns at once and the plane
    // stays in kRejoinWaiting.
    if (OutOfFuel()) {
        ForcedLanding();
    }
}

void APlaneState::MotionDone(int32_t code) {
    switch (code) {
    case 1:
        SetState(kInAir);
        break;
    case 3:
        SetState(kAfterCode3);
        break;
    case 5:
        SetState(kLevelChangeReady);
        break;
    case 7:
        // A plane now at level 0 still has to land, so its part is not reported done until code
        // 14.
        if (InAir()) {
            DoneAndLandWhenDry();
        } else {
            SetState(kLandingWaiting);
        }
        break;
    case 10:
        DoneAndLandWhenDry();
        break;
    case 12:
        SetState(kAfterCode12);
        break;
    case 13:
        SetState(kAfterLevelChange);
        break;
    case 14:
        SetState(kOnGround);
        engine_->PlaneDone(plane_);
        break;
    case 16:
        // A target goes before a trick; with neither, the state stays.
        if (target_ != kNone) {
            SetState(kLevelChangeReady);
        } else if (trick_ != kNone) {
            SetState(kTrickReady);
        }
        break;
    default:
        break;
    }
}

void APlaneState::Setup(const PlaneSetup &record) {
    SetFuel(record.fuel);
    int32_t level = record.level >= 0 && record.level <= kTopLevel ? record.level : 0;
    // Needs the fuel set above: a record with level 2 and fuel 0 starts on the ground when fuel
    // counts.
    if (!FuelUnlimited() && OutOfFuel() && level > 0) {
        level = 0;
        Report(7, 0);
    }
    // A dry plane joins the ground's list, not the air level it was meant for.
    MoveBetweenLists(level_, level);
    level_ = level;
    Report(10, level_);
    target_ = kNone;
    trick_ = kNone;
    SetState(InAir() ? kInAir : kOnGround);
}

// Charges nothing, because the fuel was taken when the order was given. With no refuel, target or
// trick pending, the plane stays as it is.
void APlaneState::Settle() {
    if (state_ == kRefuelling) {
        SetFuel(kFullTank);
        SetState(kOnGround);
    } else if (target_ != kNone) {
        // Keeps the level lists in step with the level, as every other move does.
        MoveBetweenLists(level_, target_);
        level_ = target_;
        target_ = kNone;
        SetState(InAir() ? kInAir : kOnGround);
    } else if (trick_ != kNone) {
        trick_ = kNone;
        SetState(kInAir);
    }
}

PlaneSetup APlaneState::Snapshot() {
    // This changes the plane itself, not just the record: a pending order is finished for good.
    Settle();
    PlaneSetup record;
    record.level = level_;
    record.fuel = fuel_;
    return record;
}

void APlaneState::PlaceForTrial(int32_t level) {
    // Written directly, without the list move other level changes make; state and fuel stay as
    // they were.
    level_ = level;
    target_ = kNone;
}
