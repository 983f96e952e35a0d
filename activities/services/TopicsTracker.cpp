/*
 * Turns the pointer's place on the topic list into the slide's level for as long as the press
 * lasts; each tracking step runs the base class first and then Follow.
 */
#include "activities/services/TopicsTracker.h"

#include "activities/services/GrossSlide.h"
#include "activities/services/GrowSlideTopics.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"

// A list without a layer gives the base tracker a null pane.
TopicsTracker::TopicsTracker(GrowSlideTopics *topics, const XEvent &)
    : XTracker(topics->GetLayer() != nullptr ? topics->GetLayer()->GetPane() : nullptr),
      topics_(topics) {}

void TopicsTracker::Follow(const XEvent &event) {
    // A result of 0 from SelectAtPoint leaves the slide's level as it was.
    if (topics_->SelectAtPoint(event.GetWhere()) != 0) {
        if (GrossSlide *slide = GrossSlide::GetCurrent()) {
            slide->SetLevel(static_cast<int16_t>(topics_->GetSelected()), 1, 0);
        }
    }
}

void TopicsTracker::TrackBegin(const XEvent &event) {
    XTracker::TrackBegin(event);
    Follow(event);
}

void TopicsTracker::TrackMove(const XEvent &event) {
    XTracker::TrackMove(event);
    Follow(event);
}

void TopicsTracker::TrackEnd(const XEvent &event) {
    XTracker::TrackEnd(event);
    Follow(event);
}
