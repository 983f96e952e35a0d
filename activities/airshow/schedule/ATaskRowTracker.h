#pragma once
// ATaskRowTracker: drags a schedule row's tray; the row's texts follow it and the other rows
// make room as it passes.

#include "framework/display/XAnimationTracker.h"

class ADraggedRow;
class AScheduleTextTray;

class ATaskRowTracker : public XAnimationTracker {
public:
    ATaskRowTracker(ADraggedRow *row, AScheduleTextTray *tray, const XEvent &press);

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    ADraggedRow *row_;
};
