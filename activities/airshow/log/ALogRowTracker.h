#pragma once
// ALogRowTracker: drags a flight log row's tray; the other rows make room as it passes and the
// row settles in the slot it is dropped over.

#include "framework/display/XAnimationTracker.h"

class ADraggedRow;
class ALogTray;

class ALogRowTracker : public XAnimationTracker {
public:
    ALogRowTracker(ADraggedRow *row, ALogTray *tray, const XEvent &press);

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    ADraggedRow *row_;
    ALogTray *tray_;
};
