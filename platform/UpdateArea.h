#pragma once
// UpdateArea: a window's area waiting to be repainted, as every host keeps it: the bounds of the
// rectangles invalidated since it was last cleared. Being bounds, it is cleared only by a
// rectangle that covers them all.

#include "platform/PaletteDisplay.h"

namespace platform {

// No pixel inside: the right or bottom edge is not past the left or top one.
bool IsEmptyRect(const IntRect &rect);

class UpdateArea {
public:
    // Widens the bounds to take the rectangle in; false, and nothing changed, for an empty one.
    bool Add(const IntRect &rect);
    // Clears the area when the rectangle covers all of it.
    void Remove(const IntRect &rect);
    // Empty (all zero) when nothing waits.
    const IntRect &GetBounds() const { return bounds_; }
    bool IsEmpty() const { return IsEmptyRect(bounds_); }

private:
    IntRect bounds_;
};

} // namespace platform
