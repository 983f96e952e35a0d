#pragma once
// SAnimPlayerRecord: what the classic and the sequence animation players' records share. Both
// begin with the same two flags and end with the animation's place, order, scale and weight;
// the media host overrides what it gives. The players keep their own fields and read their own
// field between the two parts.

#include "framework/core/XFixed.h"
#include "framework/core/XPoint.h"

#include <cstdint>

class TMediaHost;
class XAnimation;
class XInStream;

struct SAnimPlayerRecord {
    XPoint position;
    int32_t order = 0;
    XFixed scale;
    uint32_t weight = 0;

    // The leading flags: hide when done (when 1), then show the first frame or sprite (when > 0).
    static void ReadFlags(XInStream &stream, int32_t &hideWhenDone, int32_t &showFirst);
    // The host's flags where it gives them.
    static void TakeHostFlags(const TMediaHost &host, int32_t &hideWhenDone, int32_t &showFirst);
    // At the end of a play or of a stopped play: hides the animation when asked to.
    static void HideWhenDone(int32_t hideWhenDone, XAnimation *animation);

    // The closing part: x, y, order, scale and weight.
    void ReadPlacement(XInStream &stream);
    // The host's position and scale where it gives them, and its order: over any order, or
    // only over an order of 0 when `orderOnlyOverZero`.
    void TakeHostPlacement(const TMediaHost &host, bool orderOnlyOverZero);
    // Moves, orders and scales the animation, when there is one.
    void Place(XAnimation *animation) const;
};
