#pragma once
// MPaletteSelector: what the colour tracker asks of the easel's palette: follow the pointer
// while the button is down, and choose the colour under it at the release.

#include "framework/core/XPoint.h"

class MPaletteSelector {
public:
    virtual ~MPaletteSelector() = default;

    // Moves the selection frame to the colour cell under the point.
    virtual void TrackPoint(const XPoint &where) = 0;
    // Makes the colour under the point the easel's colour.
    virtual void ChoosePoint(const XPoint &where) = 0;
};
