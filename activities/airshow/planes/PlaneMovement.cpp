/*
 * Advances a plane's position step by step in integer arithmetic and works out its turns. Apply
 * loads a segment's values and Move then adds them up axis by axis, while NextHeading only
 * computes the following heading and leaves the caller to store it. Fractions that Move cannot yet
 * apply wait in the remainders, which Halt clears and Apply keeps.
 */
#include "activities/airshow/planes/PlaneMovement.h"

namespace {

int16_t Wrap16(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int32_t WholePart(XFixed value) {
    // Toward zero, so that a slow motion backwards moves as a slow motion forwards does.
    return value.Raw() / 65536;
}

} // namespace

std::optional<int32_t> PlaneMovement::NextHeading(bool &reached) const {
    reached = false;
    if (headingRate == 0) {
        return std::nullopt;
    }
    int32_t next = heading + headingRate * 10;
    // Only the lower end wraps here: heading 5 at rate -1 gives -5 and so 355, while 350 at rate 1
    // returns 360 as it is.
    if (next < 0) {
        next += 360;
    }
    if (targetHeading != kNone) {
        reached = (headingRate > 0 && heading < targetHeading && next >= targetHeading) ||
                  (headingRate < 0 && heading > targetHeading && next <= targetHeading);
    }
    return next;
}

bool PlaneMovement::Move() {
    std::array<int16_t *, 3> position{&x, &y, &z};
    for (size_t axis = 0; axis < 3; ++axis) {
        remainders[axis] += velocity[axis];
        const int32_t whole = WholePart(remainders[axis]);
        *position[axis] = Wrap16(*position[axis] + whole);
        // At half a pixel per step, the first step moves 0 and keeps 0.5; the second moves 1 and
        // keeps 0.
        remainders[axis] -= XFixed::FromRaw(whole * 65536);
        velocity[axis] += acceleration[axis];
    }
    bool reached = false;
    for (size_t axis = 0; axis < 3; ++axis) {
        if (targets[axis] == kNone) {
            continue;
        }
        // The direction comes from the velocity after acceleration, and an axis at rest reports no
        // target.
        if ((velocity[axis] > kFixedZero && *position[axis] >= targets[axis]) ||
            (velocity[axis] < kFixedZero && *position[axis] <= targets[axis])) {
            reached = true;
        }
    }
    return reached;
}

void PlaneMovement::Apply(const PathSegment &segment) {
    std::array<int16_t *, 3> position{&x, &y, &z};
    for (size_t axis = 0; axis < 3; ++axis) {
        if (segment.position[axis] != PathSegment::kNoPosition) {
            *position[axis] = segment.position[axis];
        }
        if (segment.velocity[axis] != PathSegment::kNoSpeed) {
            velocity[axis] = segment.velocity[axis];
        }
        if (segment.acceleration[axis] != PathSegment::kNoSpeed) {
            acceleration[axis] = segment.acceleration[axis];
        }
        // Unlike the speeds, an absent target clears the previous one, so an old target cannot end
        // the new segment.
        targets[axis] = segment.target[axis] < 0 ? kNone : segment.target[axis];
    }
    if (segment.headingRate != PathSegment::kNoHeadingRate) {
        headingRate = segment.headingRate;
    }
    targetHeading = segment.targetHeading < 0 ? kNone : segment.targetHeading;
}

void PlaneMovement::Halt() {
    remainders = {};
    velocity = {};
    acceleration = {};
    targets = {kNone, kNone, kNone};
    headingRate = 0;
    targetHeading = kNone;
}
