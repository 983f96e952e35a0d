#pragma once
// ATileTrackerOwner: what the tracker of a palette tile's drag picture asks of the tile at the
// release.

#include "framework/core/XEvent.h"

class ATileTrackerOwner {
public:
    virtual ~ATileTrackerOwner() = default;

    // The log places the tile under the pointer, if anywhere.
    virtual void Drop(const XEvent &event) = 0;
};
