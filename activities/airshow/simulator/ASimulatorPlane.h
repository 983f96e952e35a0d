#pragma once
// ASimulatorPlane: one of the simulator's six small planes. At rest it sits at its home point
// on the ground row, a little smaller; in the air it takes one of the two places of its level
// in a sky grid the six planes share. A plane that runs dry glides down to its home point.

#include "activities/airshow/simulator/AFlashingAnim.h"
#include "activities/airshow/simulator/ASimulatorGrid.h"
#include "activities/airshow/simulator/MSimulatorPlane.h"

#include <array>
#include <cstdint>
#include <memory>

class AMoveTimer;

class ASimulatorPlane : public AFlashingAnim, public MSimulatorPlane {
public:
    static constexpr int32_t kLevels = ASimulatorGrid::kLevels;
    static constexpr int32_t kPlaces = ASimulatorGrid::kPlaces;
    static constexpr XFixed kRestScale{0.85};
    static constexpr std::array<int32_t, kPlaces> kPlaceX{554, 598};
    // By level 1-3.
    static constexpr std::array<int32_t, kLevels> kLevelY{98, 60, 24};

    // The plane takes and leaves places in its simulator's grid; it shares the grid, since the
    // layer may delete the plane after the simulator.
    ASimulatorPlane(std::shared_ptr<ASimulatorGrid> grid, XAnimationLayer *layer, int32_t spriteId,
                    const XPoint &home);
    ~ASimulatorPlane() override;

    // 0 the ground (at rest at home), 1-3 a place on the level; any other value moves nothing.
    // A glide under way ends.
    void SetLevel(int32_t level);
    // The first call starts the glide down; each later one (the move timer's) is a step.
    void Glide() override;
    int32_t TakePlace(int32_t level);
    // Every place of the grid emptied; the planes found there are on the ground without moving.
    static void ClearGrid(ASimulatorGrid &grid);

    int32_t GetLevel() const { return level_; }
    int32_t GetPlace() const { return place_; }
    bool IsGliding() const { return moveTimer_ != nullptr; }

private:
    void LeavePlace();

    int32_t level_ = 0;
    uint16_t place_ = 0;
    std::unique_ptr<AMoveTimer> moveTimer_;
    std::shared_ptr<ASimulatorGrid> grid_;
};
