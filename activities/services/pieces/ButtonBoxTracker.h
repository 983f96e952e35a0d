#pragma once
// ButtonBoxTracker: follows a press on a button (a ButtonBox, through MTrackedButton) to its
// release. The button shows its pressed background while the pointer is inside it and its normal
// one outside; released inside, it posts its command.

#include "framework/display/XTracker.h"

class MTrackedButton;
class XBasicPane;

class ButtonBoxTracker : public XTracker {
public:
    // On the pane the button stands on.
    ButtonBoxTracker(MTrackedButton *button, XBasicPane *pane, const XEvent &press);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

private:
    bool Inside(const XEvent &event) const;

    MTrackedButton *button_;
};
