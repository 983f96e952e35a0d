#pragma once
// MLogTile: what the tracker of a palette tile's drag picture asks of the tile at the
// release.

#include "framework/core/XEvent.h"

class MLogTile {
public:
    virtual ~MLogTile() = default;

    // The log places the tile under the pointer, if anywhere.
    virtual void Drop(const XEvent &event) = 0;
};
