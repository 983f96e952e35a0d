#pragma once
// CWXView: the view the whole game is drawn in and through which all mouse and keyboard input
// enters the framework. On the Qt host it is the screen widget (QtScreenView): Qt's input
// becomes host messages there, passes through the loop client (so the click barrier and the
// mouse bookkeeping see it) and comes back here, to WindowProc, which makes the framework's
// event record and hands it to the bound framework window:
//
//   left press      -> XWindow::MouseDown, click count 1
//   left double     -> XWindow::MouseDown, click count 2 (a second press with double clicks off)
//   left release    -> XWindow::MouseUp (routed only while the window holds the capture)
//   mouse move      -> XWindow::MouseMove
//   key press       -> XWindow::KeyDown, with the character the key types
//   key release     -> XWindow::KeyUp
//
// Points are in the game's screen pixels: the widget's point through the scale. Before a
// window is bound, input is left to Qt alone.

#include "platform/qt/QtScreenView.h"

#include <cstdint>

class XWindow;

namespace platform {
struct HostMessage;
}

class CWXView : public platform::qt::QtScreenView {
public:
    explicit CWXView(platform::qt::QtHost *host, QWidget *parent = nullptr);

    void BindWindow(XWindow *window) { window_ = window; }
    XWindow *GetWindow() const { return window_; }

    // The input message as the framework's event to the bound window; false when none took it
    // (no window bound, or a message the view does not handle).
    virtual bool WindowProc(const platform::HostMessage &message);
    // Paints the bound window's panes over the damaged area, with the application's palette;
    // then the window's movies draw their frames again.
    virtual void OnDraw();
    // The view is going: the window's movies close.
    void OnDestroy();
    // Fills the view with black (the movie players, behind a movie); false when that failed.
    bool PaintBlack();
    // The frame's view size, when the parent is the main frame.
    bool SetViewSize(int32_t width, int32_t height);

private:
    XWindow *window_ = nullptr;
};
