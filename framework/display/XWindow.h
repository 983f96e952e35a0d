#pragma once
// XWindow: the framework's window, bound to the host's main view. It holds the current
// module's top pane (which binds and unbinds itself), paints the pane tree and routes input.
//
// Routing:
// - A press takes the mouse capture, goes to the scanning manager first, then to the top pane:
//   when the top pane holds the point, its click target gets the press in its own coordinates.
//   A second press of a double click on another pane than the previous press arrives as a
//   single click. A press that finds no target while a pane dialog is modal and shown beeps.
// - While a tracker runs, every move and the release go to the tracker's pane, in that pane's
//   coordinates, without a search: the pane that took a press keeps the mouse until the
//   release. Otherwise a move goes to the top pane's move target, which becomes the pane under
//   the mouse (leave and enter events).
// - A release counts only while the window holds the capture, which it then gives back.
// - Keys go to the scanning manager, then to the current command target and up its chain.
//
// Damage only records: Invalidate hands the rectangle to the host, which collects it until the
// next paint; Paint draws the top pane over the damaged rectangle, then the scanning pointer.
//
// The window's next command handler is the open module (set when a module attaches it).

#include "framework/core/XCmdTarget.h"
#include "framework/core/XEvent.h"
#include "framework/core/XRect.h"
#include "framework/media/MRefreshWindow.h"
#include "framework/media/XPortDrawer.h"

#include <cstddef>
#include <memory>
#include <vector>

class XBasicPane;
class XTopPane;

namespace platform {
class DeviceContext;
}

// Memory for the pixel maps of the window's drawing: `bytes` bytes, zeroed when asked; null
// when there is not that much. FreeWindowMemory takes such a block back (null does nothing).
void *AllocWindowMemory(size_t bytes, bool zeroed);
void FreeWindowMemory(void *block);

class XWindow : public XCmdTarget, public MDrawingWindow, public MRefreshWindow {
public:
    explicit XWindow(XTopPane *topPane = nullptr);
    ~XWindow() override;

    XTopPane *GetTopPane() const { return topPane_; }
    void SetTopPane(XTopPane *topPane) { topPane_ = topPane; }
    // Whether the host's window exists.
    bool IsValid() const;

    // Rectangles in window (client) coordinates.
    virtual void Invalidate(const XRect &rect);
    virtual void Validate(const XRect &rect);
    // Paints what waits to be painted, now.
    void Update() override;
    virtual int KeyDown(const XEvent &event);
    virtual int KeyUp(const XEvent &event);
    // The rectangle, or the context's clip box when none.
    virtual void Paint(platform::DeviceContext *dc, const XRect *rect);
    virtual void MouseDown(const XEvent &event);
    virtual void MouseUp(const XEvent &event);
    virtual void MouseMove(const XEvent &event);
    virtual void RouteMouseUp(const XEvent &event);
    virtual int RouteKeyDown(const XEvent &event);
    virtual int RouteKeyUp(const XEvent &event);
    virtual void DrawPanes(platform::DeviceContext *dc, const XRect *rect);
    virtual void RouteMouseDown(const XEvent &event);
    virtual void RouteMouseMove(const XEvent &event);

    XRect GetClientRect();
    // The client area's top-left corner on the screen.
    XPoint GetScreenOrigin() const;

    // MDrawingWindow: a context on the screen with the application's palette; released, the
    // screen is presented again.
    platform::DeviceContext *GetDC() override;
    void ReleaseDC(platform::DeviceContext *dc) override;
    XSize GetClientSize() override;

    // MRefreshWindow: the view has no child windows.
    MRefreshWindow *GetFirstChild() override { return nullptr; }
    MRefreshWindow *GetNextSibling() override { return nullptr; }
    // The whole client area.
    void Invalidate(bool erase) override;

    // The pane that took the last press; none after it died.
    static XBasicPane *GetLastPressedPane();
    // A dying pane is forgotten.
    static void ForgetPane(const XBasicPane *pane);

private:
    XTopPane *topPane_;
    std::vector<std::unique_ptr<platform::DeviceContext>> dcs_;
};
