#pragma once
// XTopPane: the root of a window's pane tree. The open module makes one for the window and
// deletes it when it closes. Made, it becomes the window's top pane and takes the window as its
// next command handler; destroyed, it leaves the window without one.
//
// The window sends it every mouse event: the click filter chooses the target of a press or a
// release (a shown pane under the point that takes clicks), the move filter the target of a
// move (one that wants moves). The filters are replaceable. While a pane dialog is modal and
// shown (XPaneDialog::GetTopModal), both searches look only inside it, so a press outside it
// finds no target. Painting a damaged rectangle draws
// only the front-most opaque pane that covers it, when there is one.

#include "framework/display/XPane.h"
#include "framework/display/XPaneHitTestFilter.h"

#include <memory>

class XMouseClickFilter : public XPaneHitTestFilter {
public:
    bool Accept(XBasicPane &pane, const XPoint &point) override;
};

class XMouseMoveFilter : public XPaneHitTestFilter {
public:
    bool Accept(XBasicPane &pane, const XPoint &point) override;
};

class XTopPane : public XPane {
public:
    XTopPane(uint32_t id, XWindow *window, const XRect &bounds);
    ~XTopPane() override;

    void Draw(XDrawer &drawer, const XRect *rect) override;
    // Whenever it is shown.
    int WantsMouseMoved() override;
    // The arrow; since entering climbs to the parents, the arrow comes back over every pane
    // that sets no cursor of its own.
    int MouseEnter() override;
    XWindow *GetWindow() override { return window_; }

    // The event's point is in this pane's coordinates.
    virtual XBasicPane *FindClickTarget(const XEvent &event);
    virtual XBasicPane *FindMoveTarget(const XEvent &event);
    // Replaces the filter; the old one is deleted when asked, else handed back to its owner.
    virtual void SetClickFilter(XMouseClickFilter *filter, bool deleteOld);
    virtual void SetMoveFilter(XMouseMoveFilter *filter, bool deleteOld);
    // The front-most shown pane at or under `pane` that is opaque and holds the whole rectangle
    // (in `pane`'s coordinates); none when no opaque pane covers it.
    virtual XBasicPane *FindOpaquePane(XBasicPane &pane, const XRect &rect);

    // The window is going away.
    void ForgetWindow() { window_ = nullptr; }

private:
    XBasicPane *FindTarget(const XEvent &event, XPaneHitTestFilter *filter);

    XWindow *window_;
    std::unique_ptr<XMouseClickFilter> clickFilter_;
    std::unique_ptr<XMouseMoveFilter> moveFilter_;
};
