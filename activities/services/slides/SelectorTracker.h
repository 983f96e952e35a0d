#pragma once
// SelectorTracker: drags the grow slide's selector along its bar, within the bar grown by 3
// pixels on every side. The level follows the selector's centre as it moves (the topics follow);
// at the release the selector snaps to the level's cell.

#include "framework/display/XAnimationTracker.h"

class MSelectorBar;

class SelectorTracker : public XAnimationTracker {
public:
    static constexpr int32_t kMargin = 3;

    SelectorTracker(MSelectorBar *bar, const XEvent &press);

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    void FollowSelector(int32_t moveBar);

    MSelectorBar *bar_;
};
