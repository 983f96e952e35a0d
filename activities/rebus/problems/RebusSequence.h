#pragma once
// RebusSequence: an 'ANIM' sequence read only to learn an animated rebus element's frames,
// sound and timing. It is marked as preloaded, so reading it never loads its sprites and sounds.

#include "framework/display/XSequence.h"

#include <cstdint>

class RebusSequence : public XSequence {
public:
    // A missing or damaged resource fails as XSequence's reading does.
    explicit RebusSequence(int32_t animationId);
    ~RebusSequence() override;
};
