/*
 * Passes the list's selection on to the slide throughout a press. The constructor ignores its
 * event, so the first row is selected in TrackBegin, and each stage runs the base tracker before
 * Follow.
 */
#include "activities/services/slides/TopicsTracker.h"

#include "activities/services/pieces/CStickerPopup.h"
#include "activities/services/slides/MLevelSlide.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XLayerPane.h"

TopicsTracker::TopicsTracker(CStickerPopup *topics, MLevelSlide *slide, const XEvent &)
    : XTracker(topics->GetLayer() != nullptr ? topics->GetLayer()->GetPane() : nullptr),
      topics_(topics), slide_(slide) {}

void TopicsTracker::Follow(const XEvent &event) {
    // On a result of 0 the slide is not told, so its level stays.
    if (topics_->SelectAtPoint(event.GetWhere()) != 0) {
        if (slide_ != nullptr) {
            // moveTopics is 0 because the list has already selected the row itself; only the bar
            // has to catch up.
            slide_->SetLevel(static_cast<int16_t>(topics_->GetSelected()), 1, 0);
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
