/*
 * Turns the host's mouse and key messages into calls on the bound framework window, and passes
 * drawing and teardown on to that window and its movies. The window pointer is the state these
 * paths share: while it is null, input answers false and drawing and teardown do nothing. Painting
 * black and changing the view size work without it.
 */
#include "shell/CWXView.h"

#include "framework/core/XEvent.h"
#include "framework/display/XWindow.h"
#include "framework/movie/MovieRegistry.h"
#include "platform/DeviceContext.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "shell/CWXMainFrame.h"

CWXView::CWXView(platform::qt::QtHost *host, QWidget *parent) : QtScreenView(host, parent) {}

bool CWXView::WindowProc(const platform::HostMessage &message) {
    if (window_ == nullptr) {
        return false;
    }
    switch (message.message) {
    case platform::WM_LBUTTONDOWN:
        window_->MouseDown(XEvent::FromHostMessage(message, 1));
        return true;
    case platform::WM_LBUTTONDBLCLK:
        window_->MouseDown(XEvent::FromHostMessage(message, 2));
        return true;
    case platform::WM_LBUTTONUP:
        window_->MouseUp(XEvent::FromHostMessage(message, 1));
        return true;
    case platform::WM_MOUSEMOVE:
        window_->MouseMove(XEvent::FromHostMessage(message, 1));
        return true;
    case platform::WM_KEYDOWN:
        window_->KeyDown(XEvent::FromHostMessage(message, 1));
        return true;
    case platform::WM_KEYUP:
        window_->KeyUp(XEvent::FromHostMessage(message, 1));
        return true;
    default:
        return false;
    }
}

void CWXView::OnDraw() {
    if (window_ != nullptr) {
        window_->Update();
        DispatchMovieMessage(window_, kMsgPaint, 0, 0);
    }
}

void CWXView::OnDestroy() {
    if (window_ != nullptr) {
        DispatchMovieMessage(window_, kMsgDestroy, 0, 0);
    }
}

bool CWXView::PaintBlack() {
    // A CException raised while painting becomes the false answer; other exceptions pass through
    // to the caller.
    try {
        platform::DeviceContext dc;
        dc.FillSolidRect(
            {0, 0, dc.GetDeviceCaps(platform::HORZRES), dc.GetDeviceCaps(platform::VERTRES)}, 0);
        update();
        return true;
    } catch (const CException &) {
        return false;
    }
}

bool CWXView::SetViewSize(int32_t width, int32_t height) {
    // The lookup starts from the top-level window, not the direct parent, so widgets may lie
    // between view and frame.
    auto *frame = dynamic_cast<CWXMainFrame *>(window());
    if (frame == nullptr) {
        return false;
    }
    // The size goes in first because RecalcLayout places the view from the stored value.
    frame->SetViewSize(QSize(width, height));
    frame->RecalcLayout();
    return true;
}
