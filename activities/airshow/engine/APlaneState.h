#pragma once
// APlaneState: one plane's state machine in the air show engine: its altitude level, what it
// has been told to do (a level, a trick, a refuel), its fuel and its flight state (1-20).
//
// The engine feeds it the show's commands as events (2 altitude, 4 refuel, 9 trick), a go
// event on every tick and the motion codes its animation reports. States 2-9 wait for the
// flight clearance, which only one plane holds at a time; states 11-14 and 16-20 are motions.
// A plane is busy in every state but 1 (on the ground) and 15 (in the air). Every change is
// reported to the engine, which hands it on to the pane.
//
// Trial copies, made by the engine's command check, never report fuel changes.

#include "activities/airshow/engine/PlaneSetup.h"

#include <array>
#include <cstdint>

class APlaneEngine;

class APlaneState {
public:
    enum Event : int32_t {
        kGo = 1,
        kChangeAltitude = 2,
        kRefuel = 4,
        kTrick = 9,
        kResetToGround = 10,
    };
    enum State : int32_t {
        kOnGround = 1,
        kClimbOrdered = 2,
        kAfterCode3 = 3,
        kLevelChangeReady = 4,
        kRejoinWaiting = 5,
        kAirOrdered = 6,
        kTrickReady = 7,
        kLandingWaiting = 8,
        kAfterCode12 = 9,
        kRefuelling = 10,
        kTakeOff = 11,
        kMotionAfter3 = 12,
        kLevelChange = 13,
        kRejoin = 14,
        kInAir = 15,
        kLeaveLevel = 16,
        kTrickMotion = 17,
        kLanding = 18,
        kAfterLevelChange = 19,
        kMotionAfter9 = 20,
    };
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kTopLevel = 3;
    static constexpr int32_t kTrickCount = 9;
    static constexpr uint16_t kFullTank = 10;
    // Index 0-2: climbing by 1-3 levels; 3 unused; 4-12: tricks 0-8.
    static constexpr std::array<int32_t, 13> kCosts{1, 1, 2, 0, 2, 2, 2, 3, 3, 3, 4, 4, 4};

    APlaneState(APlaneEngine *engine, uint16_t plane, bool trial);
    APlaneState(const APlaneState &) = delete;
    APlaneState &operator=(const APlaneState &) = delete;

    // Events 3 and 5-8 (and unknown ones) do nothing. For event 1 the arg is the pass
    // direction (1 bottom-up, 0 top-down); a level of 4 or more or a trick of 9 or more is none.
    // False only for a trick the plane cannot afford.
    bool HandleEvent(int32_t event, uint16_t arg);
    // A motion of the plane's animation ended with the code (1-16).
    void MotionDone(int32_t code);
    void SetState(int32_t state);

    bool IsBusy() const { return state_ != kOnGround && state_ != kInAir; }
    bool InAir() const { return level_ > 0; }
    bool OnGround() const { return level_ == 0; }
    bool OutOfFuel() const { return fuel_ == 0; }

    // Above 9 stores 10.
    void SetFuel(uint16_t fuel);
    bool CanAfford(int32_t cost) const;
    // Never below 0; nothing with unlimited fuel.
    void Charge(int32_t cost);
    bool CanClimbTo(int32_t level) const;
    // False for tricks outside 0-8.
    bool CanFlyTrick(int32_t trick) const;
    static int32_t ClimbCost(int32_t levels);
    static int32_t TrickCost(int32_t trick);

    int32_t GetLevel() const { return level_; }
    int32_t GetTarget() const { return target_; }
    int32_t GetTrick() const { return trick_; }
    int32_t GetState() const { return state_; }
    uint16_t GetPlane() const { return plane_; }
    uint16_t GetFuel() const { return fuel_; }
    bool IsTrial() const { return trial_; }
    uint16_t FuelForDisplay() const;

    // Puts the plane at the record's level with its fuel, idle; a plane without fuel (when fuel
    // counts) starts on the ground. The plane moves to that level's list.
    void Setup(const PlaneSetup &record);
    // Settles what the plane was told at once, as if flown.
    PlaneSetup Snapshot();
    void Settle();
    // For the engine's trial of a command: the plane stands at the level with no target.
    // Touches no list.
    void PlaceForTrial(int32_t level);

private:
    bool FuelUnlimited() const;
    void Report(int32_t event, int32_t a, int32_t b = 0);
    bool AskClearance(int32_t kind);
    // Moves to the target unless the pass goes the other way; true when moved.
    bool MoveToTarget(bool bottomUp);
    void MoveBetweenLists(int32_t from, int32_t to);
    void Go(bool bottomUp);
    void DoneAndLandWhenDry();
    void ForcedLanding();

    APlaneEngine *engine_;
    uint16_t plane_;
    int32_t level_ = 0;
    int32_t target_ = kNone;
    int32_t state_ = kOnGround;
    int32_t trick_ = kNone;
    uint16_t fuel_ = 0;
    bool trial_;
};
