/*
 * Gives a pane its place in a tree and passes damage, drawing and mouse events through it. Damage
 * and unanswered mouse events climb from child to parent, with rectangles and points shifted by
 * one pane's position at each step. Coordinates and visibility are worked out by walking the
 * parent chain on demand, so nothing is cached that a move or a hide would have to refresh. The
 * pane under the mouse and the current tracker are shared by all panes, and a current tracker
 * takes moves and releases before any handler is asked.
 */
#include "framework/display/XBasicPane.h"
#include "framework/core/FourCharCode.h"

#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/display/XPane.h"
#include "framework/display/XPaneHitTestFilter.h"
#include "framework/display/XTracker.h"
#include "framework/display/XWindow.h"
#include "framework/media/CRegion.h"
#include "framework/media/XDrawer.h"
#include "platform/Host.h"

#include <memory>

namespace {

XBasicPane *gPaneUnderMouse = nullptr;

// The event with its point moved into the parent's coordinates.
XEvent ToParent(const XBasicPane &pane, const XEvent &event) {
    XEvent copy = event;
    // Converts a single level, matching the one-parent climb of the dispatchers: (3, 4) in a pane
    // at (10, 20) becomes (13, 24). The caller's event stays unchanged.
    copy.SetWhere(pane.LocalToParent(event.GetWhere()));
    return copy;
}

} // namespace

XBasicPane::XBasicPane(uint32_t id, XPane *parent, const XRect &bounds)
    : XCmdTarget(parent), id_(id), bounds_(bounds) {
    if (parent != nullptr) {
        // Derived constructors have not run yet, so a virtual call made on this pane from here
        // reaches XBasicPane's version, not an override.
        parent->AddChild(this, -1, true);
    }
}

XBasicPane::XBasicPane(XInStream *stream) {
    if (stream != nullptr) {
        XBasicPane::ReadFrom(*stream);
    }
}

XBasicPane::~XBasicPane() {
    if (parent_ != nullptr) {
        parent_->RemoveChild(this, true);
    }
    // Runs after the removal, so a routing pointer set again during it is cleared too.
    ForgetPane();
}

void XBasicPane::ForgetPane() {
    // Closing leaves no routing pointer behind: hover, the window's last press, and the pane of
    // a tracker, which stays current (its release still ends it) but calls no hooks.
    if (gPaneUnderMouse == this) {
        gPaneUnderMouse = nullptr;
    }
    XWindow::ForgetPane(this);
    if (XTracker *tracker = XTracker::GetCurrent();
        tracker != nullptr && tracker->GetPane() == this) {
        tracker->DetachPane();
    }
}

void XBasicPane::ReadFrom(XInStream &stream) {
    XStreamable::ReadFrom(stream);
    id_ = stream.ReadULong();
    const XRect bounds = stream.ReadRect();
    // Stored panes come from outside: edges this far out would overflow every width and
    // offset computed from them, so such a record is damaged.
    constexpr int32_t kFarthestEdge = 1 << 24;
    // Edges exactly on the limit pass: left -16777216 and right 16777216 give a width of 33554432,
    // which int32_t holds easily. The check works on a local copy, so a rejected record leaves
    // bounds_ as it was, though id_ has already been replaced.
    for (const int32_t edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
        if (edge < -kFarthestEdge || edge > kFarthestEdge) {
            throw XDomainException("A pane stream gives bounds no pane can have.");
        }
    }
    bounds_ = bounds;
    visible_ = stream.ReadBool() ? 1 : 0;
    opaque_ = stream.ReadBool() ? 1 : 0;
}

// Writes the fields in the order ReadFrom takes them; changing one side alone would shift every
// field after the change.
void XBasicPane::WriteTo(XOutStream &stream) const {
    XStreamable::WriteTo(stream);
    stream.WriteULong(id_);
    stream.WriteRect(bounds_);
    stream.WriteBool(visible_ != 0);
    stream.WriteBool(opaque_ != 0);
}

uint32_t XBasicPane::GetClassCode() const {
    return MakeFourCharCode("Pane");
}

void XBasicPane::SetVisible(bool visible) {
    if (visible && visible_ == 0) {
        // The flag first, so the damage is taken.
        visible_ = 1;
        Invalidate(0);
    } else if (!visible && visible_ != 0) {
        // The damage while still shown, then hidden.
        Invalidate(1);
        visible_ = 0;
    }
}

void XBasicPane::Redraw(const XRect *rect) {
    if (GetDrawingWindow() == nullptr) {
        return;
    }
    XPortDrawer drawer(static_cast<MDrawingPane *>(this));
    if (drawer.GetDC() != nullptr) {
        Draw(drawer, rect);
    }
}

void XBasicPane::Draw(XDrawer &drawer, const XRect *rect) {
    const XRect local = GetLocalBounds();
    if (!IsShown() || !drawer.RectVisible(local)) {
        return;
    }
    CRegion saved;
    drawer.GetClip(saved);
    // The clip only ever narrows: for a 100 by 50 pane and a rect of (80, 40, 120, 60), content is
    // limited to (80, 40, 100, 50). The earlier clip is put back afterwards so that this pane's
    // limits do not cut what is drawn next.
    drawer.IntersectClipRect(local);
    if (rect != nullptr) {
        drawer.IntersectClipRect(*rect);
    }
    DrawContent(drawer, rect);
    drawer.SetClipRgn(saved);
    // Without a handle there is no region to restore, so the clip is reset to the drawer's bounds.
    if (!saved.HasHandle()) {
        drawer.ClipToBounds();
    }
}

void XBasicPane::Update() {
    if (XWindow *window = GetWindow()) {
        window->Update();
    }
}

void XBasicPane::DrawContent(XDrawer &, const XRect *) {}

int XBasicPane::InvalidateRect(const XRect &rect, int erase) {
    if (!IsShown()) {
        return 0;
    }
    // For a 100 by 50 pane at (10, 20), (90, 40, 130, 70) is cut to (90, 40, 100, 50) and reaches
    // the parent as (100, 60, 110, 70). The parent cuts it again in its own coordinates.
    const XRect cut = rect.Intersect(GetLocalBounds());
    OnInvalidate(cut, erase);
    const XRect inParent = LocalToParent(cut);
    if (parent_ != nullptr) {
        return parent_->InvalidateRect(inParent, erase);
    }
    // The window never erases: every damaged pixel is painted again.
    if (XWindow *window = GetWindow()) {
        window->Invalidate(inParent);
    }
    return 1;
}

int XBasicPane::ValidateRect(const XRect &rect) {
    if (!IsShown()) {
        return 0;
    }
    // The same cut and climb as for damage, so a pane cannot validate anything outside its own
    // bounds.
    const XRect cut = rect.Intersect(GetLocalBounds());
    OnValidate(cut);
    const XRect inParent = LocalToParent(cut);
    if (parent_ != nullptr) {
        return parent_->ValidateRect(inParent);
    }
    if (XWindow *window = GetWindow()) {
        window->Validate(inParent);
    }
    return 1;
}

void XBasicPane::OnInvalidate(const XRect &, int) {}

void XBasicPane::OnValidate(const XRect &) {}

XPaneHitTestFilter &XBasicPane::GetHitTestFilter() {
    return XPaneHitTestFilter::GetDefault();
}

bool XBasicPane::HitTest(const XPoint &point, XPaneHitTestFilter *filter) {
    XPaneHitTestFilter &use = filter != nullptr ? *filter : GetHitTestFilter();
    return use.Accept(*this, point);
}

XBasicPane *XBasicPane::FindPaneAt(const XPoint &point, XPaneHitTestFilter *filter) {
    return HitTest(point, filter) ? this : nullptr;
}

int XBasicPane::AcceptsClicks() {
    return 1;
}

int XBasicPane::DispatchMouseDown(const XEvent &event) {
    int result = 0;
    if (IsShown() && AcceptsClicks()) {
        // Remembered only for comparison: a tracker already current before the press must not be
        // begun a second time.
        XBaseTracker *before = XBaseTracker::GetCurrentTracker();
        result = HandleMouseDown(event);
        // Only a tracker the handler made begins here.
        XBaseTracker *tracker = XBaseTracker::GetCurrentTracker();
        if (tracker != nullptr && tracker != before) {
            tracker->Begin(event);
        }
    }
    // A handler may make a tracker and still answer 0. The press then climbs, but the parent finds
    // that tracker already current and does not begin it again.
    if (result == 0 && parent_ != nullptr) {
        return parent_->DispatchMouseDown(ToParent(*this, event));
    }
    return result;
}

int XBasicPane::DispatchMouseUp(const XEvent &event) {
    if (XBaseTracker *tracker = XBaseTracker::GetCurrentTracker()) {
        // The press handler made the tracker with new; the release ends its life here.
        std::unique_ptr<XBaseTracker> done(tracker);
        // The tracker is still current during End and is deleted when this scope is left, even by
        // an exception.
        tracker->End(event);
        return 1;
    }
    int result = 0;
    if (IsShown() && AcceptsClicks()) {
        result = HandleMouseUp(event);
    }
    if (result == 0 && parent_ != nullptr) {
        return parent_->DispatchMouseUp(ToParent(*this, event));
    }
    return result;
}

// A pane that wants moves without a tracker of its own overrides this. Enter and leave depend on
// the same answer.
int XBasicPane::WantsMouseMoved() {
    return OwnsCurrentTracker();
}

int XBasicPane::DispatchMouseMoved(const XEvent &event) {
    if (XBaseTracker *tracker = XBaseTracker::GetCurrentTracker()) {
        // The point is in the coordinates of the pane that received the move, which need not be
        // the one pressed; ConvertEvent is where a tracker can adjust it.
        tracker->Continue(event);
        return 1;
    }
    int result = 0;
    if (IsShown() && WantsMouseMoved()) {
        result = HandleMouseMoved(event);
    }
    if (result == 0 && parent_ != nullptr) {
        return parent_->DispatchMouseMoved(ToParent(*this, event));
    }
    return result;
}

int XBasicPane::DispatchMouseEnter() {
    int result = 0;
    if (IsShown() && WantsMouseMoved()) {
        result = MouseEnter();
    }
    if (result == 0 && parent_ != nullptr) {
        return parent_->DispatchMouseEnter();
    }
    return result;
}

int XBasicPane::DispatchMouseLeave() {
    int result = 0;
    if (IsShown() && WantsMouseMoved()) {
        result = MouseLeave();
    }
    if (result == 0 && parent_ != nullptr) {
        return parent_->DispatchMouseLeave();
    }
    return result;
}

int XBasicPane::HandleMouseDown(const XEvent &) {
    return 0;
}

int XBasicPane::HandleMouseUp(const XEvent &) {
    return 0;
}

int XBasicPane::HandleMouseMoved(const XEvent &) {
    return 0;
}

int XBasicPane::MouseEnter() {
    return 0;
}

int XBasicPane::MouseLeave() {
    return 0;
}

int XBasicPane::OwnsCurrentTracker() {
    XTracker *tracker = XTracker::GetCurrent();
    return tracker != nullptr && tracker->GetPane() == this ? 1 : 0;
}

void XBasicPane::TrackBegin(XTracker &, const XEvent &) {}

XEvent XBasicPane::LocalizeEvent(XTracker &, const XEvent &event) {
    return event;
}

void XBasicPane::TrackMove(XTracker &, const XEvent &) {}

void XBasicPane::TrackEnd(XTracker &, const XEvent &) {}

XBasicPane *XBasicPane::FindByID(uint32_t id) {
    return id_ == id ? this : nullptr;
}

XWindow *XBasicPane::GetWindow() {
    return parent_ != nullptr ? parent_->GetWindow() : nullptr;
}

// Stores the back pointer only; the children lists and the damage are left to the caller.
void XBasicPane::SetParent(XPane *parent) {
    parent_ = parent;
}

void XBasicPane::SetBounds(const XRect &bounds, bool redraw) {
    if (redraw) {
        // Damage is cut and placed using bounds_, so the old area must be recorded before the
        // assignment and the new one after it.
        Invalidate(1);
    }
    bounds_ = bounds;
    if (redraw) {
        Invalidate(0);
    }
}

void XBasicPane::MoveTo(const XPoint &point, bool redraw) {
    // MoveTo, OffsetBy and SetSize all pass through the virtual SetBounds, so one override sees
    // every such change.
    SetBounds(XRect(point, bounds_.Size()), redraw);
}

void XBasicPane::OffsetBy(int32_t dx, int32_t dy, bool redraw) {
    SetBounds(bounds_ + XPoint(dx, dy), redraw);
}

void XBasicPane::SetSize(const XPoint &size, bool redraw) {
    SetBounds(XRect(bounds_.TopLeft(), size.Copy()), redraw);
}

XPoint XBasicPane::GetWindowOrigin() {
    XPoint origin;
    // A pane at (5, 5) in a parent at (20, 30) that has no parent itself gives (25, 35).
    for (const XBasicPane *pane = this; pane != nullptr; pane = pane->parent_) {
        origin += pane->GetPosition();
    }
    return origin;
}

XPoint XBasicPane::LocalToScreen(const XPoint &point) {
    XPoint screen;
    if (XWindow *window = GetWindow()) {
        screen = window->GetScreenOrigin();
    }
    return LocalToWindow(point) + screen;
}

XPoint XBasicPane::ScreenToLocal(const XPoint &point) {
    XPoint screen;
    if (XWindow *window = GetWindow()) {
        screen = window->GetScreenOrigin();
    }
    return WindowToLocal(point - screen);
}

XPoint XBasicPane::GetOriginIn(const XBasicPane *ancestor) const {
    XPoint origin;
    // An ancestor that is null or not on the chain never stops the walk, and the result then
    // equals GetWindowOrigin.
    for (const XBasicPane *pane = this; pane != nullptr && pane != ancestor; pane = pane->parent_) {
        origin += pane->GetPosition();
    }
    return origin;
}

// Looks at flags only: a pane without a window can count as shown, and InvalidateRect then answers
// 1 although no window records the damage.
bool XBasicPane::IsShown() const {
    for (const XBasicPane *pane = this; pane != nullptr; pane = pane->parent_) {
        if (pane->visible_ == 0) {
            return false;
        }
    }
    return true;
}

MDrawingWindow *XBasicPane::GetDrawingWindow() {
    return GetWindow();
}

XBasicPane *XBasicPane::GetPaneUnderMouse() {
    return gPaneUnderMouse;
}

void XBasicPane::SetPaneUnderMouse(XBasicPane *pane) {
    if (pane == gPaneUnderMouse) {
        return;
    }
    XBasicPane *old = gPaneUnderMouse;
    // Switched before the calls, so both handlers already see the new pane as the one under the
    // mouse, and a nested call with the same pane returns at once.
    gPaneUnderMouse = pane;
    if (old != nullptr) {
        old->DispatchMouseLeave();
    }
    if (pane != nullptr) {
        pane->DispatchMouseEnter();
    }
}

XPoint XGetMouseLocation(XBasicPane *pane) {
    int32_t x = 0;
    int32_t y = 0;
    if (platform::Host *host = platform::GetHost()) {
        host->GetMousePosition(&x, &y);
    }
    // The host's position is taken as window coordinates, so a null pane gets it unconverted.
    // Without a host the starting point is (0, 0).
    return pane != nullptr ? pane->WindowToLocal(XPoint(x, y)) : XPoint(x, y);
}
