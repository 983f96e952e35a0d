#pragma once
// XTracker: a tracker bound to a pane. It works in the pane's coordinates (the pane's
// LocalizeEvent converts each event) and calls the pane's tracking hooks.

#include "framework/display/XBaseTracker.h"

class XBasicPane;

class XTracker : public XBaseTracker {
public:
    explicit XTracker(XBasicPane *pane, bool continuous = false);

    void TrackBegin(const XEvent &event) override;
    XEvent ConvertEvent(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;

    // None once the pane has died; the tracker then only waits for the release.
    XBasicPane *GetPane() const { return pane_; }
    void DetachPane() { pane_ = nullptr; }

    // The current tracker when it is bound to a pane, else none.
    static XTracker *GetCurrent();

private:
    XBasicPane *pane_;
};
