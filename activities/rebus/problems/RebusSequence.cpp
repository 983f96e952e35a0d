/*
 * Builds the sequence, then marks it preloaded once XSequence's constructor returns.
 */
#include "activities/rebus/problems/RebusSequence.h"

RebusSequence::RebusSequence(int32_t animationId) : XSequence(kSequenceType, animationId, 0) {
    MarkPreloaded();
}

RebusSequence::~RebusSequence() = default;
