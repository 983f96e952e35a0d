#include "activities/services/slides/GrowSlideTopics.h"

#include "activities/services/slides/TopicsTracker.h"

bool GrowSlideTopics::HandleMouseDown(const XEvent &event) {
    // Made, it is the current tracker; the dispatching pane begins it with this press.
    new TopicsTracker(this, slide_, event);
    return true;
}
