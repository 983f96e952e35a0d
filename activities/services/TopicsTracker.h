#pragma once
// TopicsTracker: follows a press on the grow slide's topic list; at the press, every move and the
// release the row under the pointer (or the nearest, SelectAtPoint) becomes the slide's level.

#include "framework/display/XTracker.h"

class GrowSlideTopics;

class TopicsTracker : public XTracker {
public:
    TopicsTracker(GrowSlideTopics *topics, const XEvent &press);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    void Follow(const XEvent &event);

    GrowSlideTopics *topics_;
};
