#pragma once
// Mouse trackers. A tracker follows one press to its release. A press handler makes one with
// `new`; being made, it becomes the one current tracker. The pane that dispatched the press
// then calls Begin with the press; while the tracker is current every move goes to Continue and
// the release to End, whichever pane the mouse is over, and the pane that takes the release
// deletes it. Making a tracker while another is current replaces it; deleting any tracker
// leaves none current.
//
// XBaseTracker keeps the press, the previous and the current event and turns the three calls
// into its begin, move and end hooks; XTracker (its own header) binds it to a pane.

#include "framework/core/XEvent.h"

class XBaseTracker {
public:
    // Continuous: TrackMove for every Continue, moved or not.
    explicit XBaseTracker(bool continuous = false);
    virtual ~XBaseTracker();
    XBaseTracker(const XBaseTracker &) = delete;
    XBaseTracker &operator=(const XBaseTracker &) = delete;

    virtual void Begin(const XEvent &event);
    virtual void Continue(const XEvent &event);
    virtual void End(const XEvent &event);
    virtual void TrackBegin(const XEvent &event);
    virtual XEvent ConvertEvent(const XEvent &event);
    virtual void TrackMove(const XEvent &event);
    virtual void TrackEnd(const XEvent &event);

    // The previous and the current event's points differ.
    bool HasMoved() const { return previous_.GetWhere() != current_.GetWhere(); }
    bool IsTracking() const { return tracking_; }
    bool IsContinuous() const { return continuous_; }
    const XEvent &GetPressEvent() const { return press_; }
    const XEvent &GetPreviousEvent() const { return previous_; }
    const XEvent &GetCurrentEvent() const { return current_; }

    static XBaseTracker *GetCurrentTracker();

private:
    bool tracking_ = false;
    XEvent press_;
    XEvent previous_;
    XEvent current_;
    bool continuous_;
};
