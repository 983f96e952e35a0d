#pragma once
// CTextHyperLinkTracker: follows a press on a hyperlink's characters to its release. The link
// shows pressed while the mouse is on its characters; a release there posts the link's command
// (after the pressed look has shown at least 133 ms).

#include "framework/display/XTracker.h"

class CTextBox;
class EmbedHyperLink;
class EmbedRef;

class CTextHyperLinkTracker : public XTracker {
public:
    // The reference must be a hyperlink's in the box's text.
    CTextHyperLinkTracker(CTextBox *box, EmbedRef *ref);

    void TrackBegin(const XEvent &event) override;
    void TrackMove(const XEvent &event) override;
    void TrackEnd(const XEvent &event) override;
    // Whether the event's point lies on the link's characters (or the left half of the one
    // after them).
    virtual bool IsOnLink(const XEvent &event);

    EmbedHyperLink *GetLink() const { return link_; }

private:
    CTextBox *box_;
    EmbedRef *ref_;
    EmbedHyperLink *link_;
};
