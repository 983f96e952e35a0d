/*
 * Folds rectangles into one bounding rectangle, in which an empty rectangle means that nothing
 * waits.
 */
#include "platform/UpdateArea.h"

#include <algorithm>

namespace platform {

bool IsEmptyRect(const IntRect &rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

bool UpdateArea::Add(const IntRect &rect) {
    if (IsEmptyRect(rect)) {
        return false;
    }
    // Empty bounds must stay out of the union: their zeros would stretch {10, 10, 20, 20} to {0,
    // 0, 20, 20}.
    if (IsEmpty()) {
        bounds_ = rect;
    } else {
        bounds_ = {std::min(bounds_.left, rect.left), std::min(bounds_.top, rect.top),
                   std::max(bounds_.right, rect.right), std::max(bounds_.bottom, rect.bottom)};
    }
    return true;
}

void UpdateArea::Remove(const IntRect &rect) {
    if (rect.left <= bounds_.left && rect.top <= bounds_.top && rect.right >= bounds_.right &&
        rect.bottom >= bounds_.bottom) {
        bounds_ = {};
    }
}

} // namespace platform
