#pragma once
// ATaskRowTracker: drags a schedule row's tray; the row's texts follow it and the other rows
// make room as it passes.

#include "framework/display/XAnimationTracker.h"

class ATaskRowTrackerOwner;
class AScheduleTextTray;

class ATaskRowTracker : public XAnimationTracker {
public:
    ATaskRowTracker(ATaskRowTrackerOwner *row, AScheduleTextTray *tray, const XEvent &press);

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    ATaskRowTrackerOwner *row_;
};
