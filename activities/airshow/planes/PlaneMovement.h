#pragma once
// PlaneMovement: where a plane is and how it moves: its position (x, y and the depth z), the
// 16.16 fixed remainders of the position not yet applied, its velocities and accelerations, the
// targets that end a segment, and its heading with the turn rate and target heading. A plane
// takes a flight path's segments into it and steps it; choosing and placing the sprite stays
// with the plane.

#include "activities/airshow/planes/PathSegment.h"
#include "framework/core/XFixed.h"

#include <array>
#include <cstdint>
#include <optional>

struct PlaneMovement {
    static constexpr int16_t kNone = -1;

    // The heading one turn step on (not yet within 0..359), none when the plane does not turn;
    // `reached` says whether the step reaches the target heading.
    std::optional<int32_t> NextHeading(bool &reached) const;
    // Moves by the velocities, which the accelerations then change; true when a target was
    // reached.
    bool Move();
    // A segment's position, speeds, targets and turn; a sentinel keeps the current value.
    void Apply(const PathSegment &segment);
    // No remainders, speeds, targets or turn; the position and heading stay.
    void Halt();

    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    std::array<XFixed, 3> remainders{};
    std::array<XFixed, 3> velocity{};
    std::array<XFixed, 3> acceleration{};
    std::array<int16_t, 3> targets{kNone, kNone, kNone};
    int16_t heading = 0;
    int16_t headingRate = 0;
    int16_t targetHeading = kNone;
};
