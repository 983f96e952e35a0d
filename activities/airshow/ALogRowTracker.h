#pragma once
// ALogRowTracker: drags a flight log row's tray; the other rows make room as it passes and the
// row settles in the slot it is dropped over.

#include "framework/display/XAnimationTracker.h"

class ALogRow;
class ALogTray;

class ALogRowTracker : public XAnimationTracker {
public:
    ALogRowTracker(ALogRow *row, ALogTray *tray, const XEvent &press);

    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    ALogRow *row_;
    ALogTray *tray_;
};
