#pragma once
// PlaneAnimation: one plane of the Air Show scene. The pane steps it on its own 50 ms timer and
// hands it the engine's plane events; the plane flies queued flight paths, segment by segment,
// and reports the segments' start and end codes back through the pane to the engine, whose
// plane state machine they drive.
//
// Motion (PlaneMovement) is whole pixels plus 16.16 fixed remainders, so that slow speeds add up
// exactly and the step needs no floating point. Depth gives the scale, (282.843 / z) squared (5.0
// at z 0, kept to 0..5.0), and the drawing order, 1500 - z, so nearer planes draw larger and in
// front. The sprite shown is the plane's base + 1000 x image bank + 10 x heading step.
//
// The sprites a motion needs are queued and loaded before the plane moves, a slice of at most
// twice the pane's period per step, so that loading never stalls the scene.
//
// Reports run the engine, which may answer at once with events that clear or queue this plane's
// paths; so a segment is copied out of its path before anything is reported.

#include "activities/airshow/planes/FlightPathQueue.h"
#include "activities/airshow/planes/LevelSlotTenant.h"
#include "activities/airshow/planes/PlaneMovement.h"
#include "activities/airshow/planes/PlaneSounds.h"
#include "framework/core/XPoint.h"
#include "framework/display/XSpriteAnimation.h"

#include <array>
#include <cstdint>
#include <deque>

class MAirFleet;

class PlaneAnimation : public XSpriteAnimation, public LevelSlotTenant {
public:
    static constexpr int32_t kNone = -1;

    // The plane waits at home, unseen: no sprite is chosen until an event or a segment sets a
    // heading.
    PlaneAnimation(MAirFleet *owner, XAnimationLayer *layer, int32_t plane, const XPoint &home,
                   int32_t homeDepth, int32_t homeHeading);
    ~PlaneAnimation() override;

    void Step() override;
    void Draw(XDrawer &drawer, const XRect &clip) override;

    // The engine's plane events as the pane hands them on: 2 pending level, 3 state, 7 forced
    // landing, 8 trick, 10 set up at a level; others are ignored.
    void OnPlaneEvent(int32_t event, int32_t value);
    void SetMotion(int32_t state);

    void QueuePath(int32_t id, int32_t plays);
    void QueuePath(std::unique_ptr<FlightPath> path);
    void ClearPaths() { paths_.Clear(); }
    // The current path ends after its last segment; with goOn the next segment starts now.
    void BreakLoop(bool goOn);

    // An id below 600001 is one of the plane's own sounds.
    virtual void PlayPlaneSound(int32_t id, bool loop);
    void PreloadImages(int32_t bank, int32_t from, int32_t to);
    // Slot 0 plays at the next step, slot 1 once both channels are quiet.
    void SetSoundSlot(int32_t id, bool loop, int32_t slot) { sounds_.SetSoundSlot(id, loop, slot); }
    // The pane's pause and resume.
    void SilenceSounds() { sounds_.SilenceSounds(); }
    void RestoreSounds() { sounds_.RestoreSounds(); }
    // The channels and the waiting sounds.
    PlaneSounds &GetSounds() { return sounds_; }

    // From LevelSlots: the plane takes slot `slot` of the level, or leaves its slot.
    void EnterSlot(int32_t levelIndex, int32_t slot, bool withEntryPath) override;
    void LeaveSlot() override;

    void PlaceAtHome(bool stopSounds);
    void FlyTrick();
    void PlanLevelChange();
    // The path that taxis the plane back to its parking place.
    std::unique_ptr<FlightPath> MakeParkingPath() const;

    // Stepping on (the pane's StopAll turns every plane off).
    void SetStepping(bool stepping) { stepping_ = stepping; }

    // The sprite of the heading in the current bank.
    int32_t SpriteForHeading(int32_t heading) const;
    // The scale of a depth: (282.843 / z) squared, 5.0 at z 0, kept to 0..5.0.
    static XFixed ScaleForDepth(int32_t z);

    int32_t GetPlane() const { return plane_; }
    XPoint GetPlace() const { return {movement_.x, movement_.y}; }
    int32_t GetDepth() const { return movement_.z; }
    int32_t GetHeading() const { return movement_.heading; }
    int32_t GetImageBank() const { return imageBank_; }
    XFixed GetScale() const { return scale_; }
    int32_t GetMotion() const { return motion_; }
    int32_t GetLevel() const { return level_; }
    int32_t GetPendingLevel() const { return pendingLevel_; }
    int32_t GetTrick() const { return trick_; }
    bool IsMoving() const { return moving_; }
    bool IsStepping() const { return stepping_; }
    bool IsForced() const { return forced_; }
    bool IsDiving() const { return dive_; }
    int32_t GetEngineSoundOwed() const { return engineSound_; }
    const std::deque<int32_t> &GetPreloadQueue() const { return preload_; }
    const FlightPathQueue &GetPaths() const { return paths_; }
    XFixed GetVelocity(int32_t axis) const {
        return movement_.velocity.at(static_cast<size_t>(axis));
    }

private:
    void Reset(bool stopSounds);
    // Motion 11: the plane starts stepping with its take-off images and sound, and plans its
    // climb.
    void TakeOff();
    // Motion 14: the plane takes its slot at its level (entering from the far right after a
    // trick) and plays the engine sound it owes.
    void JoinLevel();
    // Motion 18: the approach and run-up paths to the runway; the plane lands at its new level.
    void ApproachRunway();
    // Motion 20: the roll-out and the taxi back to the plane's parking place.
    void RollOutAndPark();
    void NextSegment();
    void ApplySegment(const PathSegment &segment);
    void Report(int32_t code);
    void PlayWaitingSounds();
    void PreloadSome();
    // Turns by the heading rate; true when the target heading was reached.
    bool TurnStep();
    void Project();
    void ChooseSprite();
    void SetHeading(int32_t heading);
    int32_t PlaneSound(int32_t n) const;
    int32_t LevelIndex() const { return level_ - 1; }

    MAirFleet *owner_;
    int32_t plane_;
    PlaneMovement movement_;
    int16_t imageBank_ = 0;
    XFixed scale_{1};
    FlightPathQueue paths_;
    std::deque<int32_t> preload_;
    PlaneSounds sounds_;
    bool soundsPreloaded_ = false;
    int32_t motion_ = 0;
    int32_t level_ = 0;
    int32_t pendingLevel_ = kNone;
    int32_t trick_ = kNone;
    int32_t endCode_ = 0;
    bool moving_ = false;
    // The plane steps; cleared while a trick is set up.
    bool stepping_ = false;
    bool forced_ = false;
    bool dive_ = false;
    int32_t engineSound_ = 0;
    // No sprite is shown until a heading has been set.
    bool headingSet_ = false;
    XPoint home_;
    int16_t homeDepth_;
    int16_t homeHeading_;
};
