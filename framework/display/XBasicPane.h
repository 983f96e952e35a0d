#pragma once
// XBasicPane: one pane of the window's pane tree, and XPane (its own header) the pane with
// children. Everything visible that is not an animation is a pane: the top pane, a module's
// layer pane, controls, text boxes, pane dialogs.
//
// Geometry. A pane's bounds are in its parent's coordinates; its local coordinates have the
// origin at its top-left corner, so its local bounds are (0, 0, width, height). The converters
// add or subtract the positions of the ancestors; the top pane's bounds are in the window's
// client coordinates.
//
// Drawing and damage. Invalidating only records damage: InvalidateRect cuts the rectangle to
// the pane, climbs to the top pane and hands it to the window, which keeps it until the next
// paint. Nothing here draws outside Draw, which the window's paint (or Redraw, an immediate
// repaint) calls down the tree, back to front, each pane clipped to its bounds.
//
// Mouse. The window finds the target pane and gives it the event in its own coordinates; a
// dispatcher offers it to the pane's handler and, unanswered, climbs to the parent with the
// point converted. A press handler may start a tracker (XTracker); from then on every move and
// the release go to the tracker, whichever pane is under the mouse, and the dispatcher of the
// release deletes it.
//
// Lifetime. A pane made with a parent joins it at the end of its children; a parent owns and
// deletes its children. A dying pane leaves its parent (damaging its area) and clears, in one
// place, every routing pointer that could still name it: the pane under the mouse, the
// window's last pressed pane and a tracker working for it.
//
// A pane is a command target whose next handler is its parent, and a streamable object: the
// stream form is the version, the id, the bounds, and the visible and opaque flags.

#include "framework/core/XCmdTarget.h"
#include "framework/core/XEvent.h"
#include "framework/core/XRect.h"
#include "framework/core/XStreamable.h"
#include "framework/media/XPortDrawer.h"

#include <cstdint>

class XBaseTracker;
class XDrawer;
class XPane;
class XPaneHitTestFilter;
class XTracker;
class XWindow;

class XBasicPane : public XCmdTarget, public XStreamable, public MDrawingPane {
public:
    XBasicPane(uint32_t id, XPane *parent, const XRect &bounds);
    // Reads the pane's fields; no parent. A null stream gives an empty pane.
    explicit XBasicPane(XInStream *stream);
    ~XBasicPane() override;

    // Streams.
    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;

    // Visibility and drawing.
    virtual void SetVisible(bool visible);
    // Draws the pane now on its window (nothing without one).
    virtual void Redraw(const XRect *rect);
    virtual void Draw(XDrawer &drawer, const XRect *rect);
    // Repaints the window's damage now.
    virtual void Update();
    virtual void DrawContent(XDrawer &drawer, const XRect *rect);
    // Both answer 0 for a pane that is not shown.
    virtual int InvalidateRect(const XRect &rect, int erase);
    virtual int ValidateRect(const XRect &rect);
    virtual void OnInvalidate(const XRect &rect, int erase);
    virtual void OnValidate(const XRect &rect);

    // Hit testing.
    virtual XPaneHitTestFilter &GetHitTestFilter();
    // With no filter, GetHitTestFilter's.
    virtual bool HitTest(const XPoint &point, XPaneHitTestFilter *filter);
    virtual XBasicPane *FindPaneAt(const XPoint &point, XPaneHitTestFilter *filter);
    virtual int AcceptsClicks();

    // Mouse dispatch: each answers 1 when some pane took the event. The point is in this
    // pane's coordinates.
    virtual int DispatchMouseDown(const XEvent &event);
    virtual int DispatchMouseUp(const XEvent &event);
    virtual int WantsMouseMoved();
    virtual int DispatchMouseMoved(const XEvent &event);
    virtual int DispatchMouseEnter();
    virtual int DispatchMouseLeave();
    virtual int HandleMouseDown(const XEvent &event);
    virtual int HandleMouseUp(const XEvent &event);
    virtual int HandleMouseMoved(const XEvent &event);
    // Panes that show a cursor of their own set it here and answer 1.
    virtual int MouseEnter();
    virtual int MouseLeave();
    virtual int OwnsCurrentTracker();

    // Hooks of a tracker working for this pane.
    virtual void TrackBegin(XTracker &tracker, const XEvent &event);
    // The event as the tracker should see it; a copy by default.
    virtual XEvent LocalizeEvent(XTracker &tracker, const XEvent &event);
    virtual void TrackMove(XTracker &tracker, const XEvent &event);
    virtual void TrackEnd(XTracker &tracker, const XEvent &event);

    // Identity and the tree.
    virtual void SetID(uint32_t id) { id_ = id; }
    // Depth first: a pane before its children, the children from the last to the first.
    virtual XBasicPane *FindByID(uint32_t id);
    // The parent's; none without a parent (the top pane answers its window).
    virtual XWindow *GetWindow();
    virtual void SetParent(XPane *parent);
    virtual XPoint GetPosition() const { return bounds_.TopLeft(); }
    // With redraw, the old and the new area are damaged.
    virtual void SetBounds(const XRect &bounds, bool redraw);

    uint32_t GetID() const { return id_; }
    XPane *GetParent() const { return parent_; }
    const XRect &GetBounds() const { return bounds_; }
    bool IsVisible() const { return visible_ != 0; }
    bool IsOpaque() const { return opaque_ != 0; }
    void SetOpaque(bool opaque) { opaque_ = opaque ? 1 : 0; }

    // Geometry.
    XPoint GetSize() const { return {bounds_.Width(), bounds_.Height()}; }
    int32_t BoundsWidth() const { return bounds_.Width(); }
    int32_t BoundsHeight() const { return bounds_.Height(); }
    XRect GetLocalBounds() const { return {0, 0, bounds_.Width(), bounds_.Height()}; }
    void MoveTo(const XPoint &point, bool redraw);
    void OffsetBy(int32_t dx, int32_t dy, bool redraw);
    void SetSize(const XPoint &size, bool redraw);

    // Coordinates.
    XPoint ParentToLocal(const XPoint &point) const { return point - GetPosition(); }
    XRect ParentToLocal(const XRect &rect) const { return rect - GetPosition(); }
    XPoint LocalToParent(const XPoint &point) const { return point + GetPosition(); }
    XRect LocalToParent(const XRect &rect) const { return rect + GetPosition(); }
    // The sum of the positions of this pane and every ancestor.
    XPoint GetWindowOrigin() override;
    XPoint LocalToWindow(const XPoint &point) { return point + GetWindowOrigin(); }
    XRect LocalToWindow(const XRect &rect) { return rect + GetWindowOrigin(); }
    XPoint WindowToLocal(const XPoint &point) { return point - GetWindowOrigin(); }
    XRect WindowToLocal(const XRect &rect) { return rect - GetWindowOrigin(); }
    XPoint LocalToScreen(const XPoint &point);
    XPoint ScreenToLocal(const XPoint &point);
    // The sum of the positions from this pane up to, not including, the ancestor.
    XPoint GetOriginIn(const XBasicPane *ancestor) const;

    // Visible, and every ancestor visible.
    bool IsShown() const;
    int Invalidate(int erase) { return InvalidateRect(GetLocalBounds(), erase); }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // MDrawingPane: the window that shows the pane.
    MDrawingWindow *GetDrawingWindow() override;

    // The pane under the mouse; none at start.
    static XBasicPane *GetPaneUnderMouse();
    // Sends leave to the old pane and enter to the new one when it changes.
    static void SetPaneUnderMouse(XBasicPane *pane);

protected:
    uint32_t id_ = 0;
    XPane *parent_ = nullptr;
    XRect bounds_;
    int32_t visible_ = 1;
    int32_t opaque_ = 0;

private:
    // Clears every routing pointer that names this pane.
    void ForgetPane();
};

// The mouse position now, in the pane's coordinates.
XPoint XGetMouseLocation(XBasicPane *pane);
