#include "shell/CWXMainFrame.h"

#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
#include "framework/core/XModule.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XTracker.h"
#include "framework/display/XWindow.h"
#include "framework/movie/CMciAvi.h"
#include "framework/movie/MovieRegistry.h"
#include "framework/sound/CSoundDevice.h"
#include "platform/Clock.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/ScreenScale.h"
#include "shell/CWXApp.h"
#include "shell/FrameBackground.h"

#include <QCloseEvent>
#include <QScreen>
#include <QToolBar>

#include <limits>

QSize CWXMainFrame::viewSize_{640, 480};
int32_t CWXMainFrame::soundInterval_ = CWXMainFrame::kDefaultSoundInterval;

namespace {

constexpr uint32_t kSpecialSection = 30013;
constexpr uint32_t kSoundIdleIntervalKey = 30022;

} // namespace

CWXMainFrame::CWXMainFrame(platform::qt::QtHost *host, CWXApp *app, CWXView *view)
    : host_(host), app_(app), background_(new FrameBackground(this)),
      view_(view != nullptr ? view : new CWXView(host)) {
    view_->setParent(background_);
    setCentralWidget(background_);
    // Keys reach the game wherever the frame has the focus.
    background_->setFocusProxy(view_);
    setFocusProxy(view_);
    view_->setFocus();
    background_->SetResizeHandler([this] { RecalcLayout(); });
    if (host_ != nullptr) {
        host_->SetMainWindow(this);
        host_->SetView(view_);
    }
    if (app_ != nullptr) {
        app_->SetMainFrame(this);
    }
}

CWXMainFrame::~CWXMainFrame() {
    SetRefreshRoots(nullptr, nullptr);
    // The view goes: its movies are told first.
    view_->OnDestroy();
    view_->BindWindow(nullptr);
    if (window_ != nullptr && GetMainMovieWindow() == window_.get()) {
        SetMainMovieWindow(nullptr);
    }
    if (app_ != nullptr && app_->GetMainFrame() == this) {
        app_->SetMainFrame(nullptr);
        if (app_->GetWindow() == window_.get()) {
            app_->SetWindow(nullptr);
        }
    }
    if (host_ != nullptr && host_->GetMainWindow() == this) {
        host_->SetView(nullptr);
        host_->SetMainWindow(nullptr);
    }
}

void CWXMainFrame::OnCreate() {
    XPrefs &prefs = GetAppPrefs();
    soundInterval_ =
        prefs.GetIntPref(kSpecialSection, kSoundIdleIntervalKey, kDefaultSoundInterval,
                         std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    prefs.SetLongPref(kSpecialSection, kSoundIdleIntervalKey, soundInterval_);
    background_->SetTileBitmap(GetBackgroundBitmap());
}

void CWXMainFrame::SetCoverDesktop(bool on, bool force) {
    if (!force && (!allowResizing_ || on == coverDesktop_)) {
        return;
    }
    coverDesktop_ = on;
    ShowControlBars(!on);
    ApplyBounds();
}

int CWXMainFrame::SetAutoSize(bool on, bool apply) {
    autoSize_ = on;
    RecalcLayout();
    return apply ? ApplyDisplayMode(on) : 1;
}

int CWXMainFrame::ApplyDisplayMode(bool on) {
    modeWanted_ = on && autoSize_;
    return 0;
}

bool CWXMainFrame::GetDisplayMode(int, QSize *, int *) {
    return false;
}

QRect CWXMainFrame::GetScreenRect() const {
    const QScreen *s = screen();
    return s != nullptr ? s->geometry() : QRect(0, 0, 640, 480);
}

void CWXMainFrame::ApplyBounds() {
    // Changing a window flag hides a shown window, so whether it was shown is read first and
    // it is shown again after.
    const bool wasVisible = isVisible();
    if (coverDesktop_) {
        setWindowFlag(Qt::FramelessWindowHint, popup_);
        // Full screen is a request to the window manager; without one the window would keep
        // its old size, so it is given the screen's bounds as well.
        setGeometry(GetScreenRect());
        if (wasVisible) {
            showFullScreen();
            Reactivate();
        } else {
            setWindowState(windowState() | Qt::WindowFullScreen);
        }
        return;
    }
    setWindowFlag(Qt::FramelessWindowHint, false);
    // Shown normal first: that brings back the size from before covering, which is clamped.
    if (wasVisible) {
        showNormal();
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    }
    const QRect bounds = GetScreenRect().intersected(geometry());
    setGeometry(bounds.isEmpty() ? GetScreenRect() : bounds);
    if (wasVisible) {
        Reactivate();
    }
}

// A window shown again is not given the activation by the window system unless a window
// manager does it; without the activation the game's timers and sound stand still.
void CWXMainFrame::Reactivate() {
    if (host_ != nullptr && host_->GetMainWindow() == this) {
        host_->ActivateMainWindow();
    }
}

void CWXMainFrame::RecalcLayout() {
    if (view_ == nullptr || viewSize_.isEmpty()) {
        return;
    }
    const platform::qt::ScreenPlacement placement =
        platform::qt::PlaceScreen(background_->size(), viewSize_, autoSize_);
    view_->SetFactor(placement.factor);
    view_->setGeometry(QRect(placement.origin, viewSize_ * placement.factor));
    view_->lower();
}

XWindow *CWXMainFrame::GetFrameworkWindow() {
    if (!window_) {
        window_ = std::make_unique<XWindow>();
        SetRefreshRoots(this, window_.get());
        SetMainMovieWindow(window_.get());
    }
    view_->BindWindow(window_.get());
    return window_.get();
}

void CWXMainFrame::OnActivateApp(bool active) {
    ApplyDisplayMode(active);
    // A movie that owns the sound turns this off while it plays.
    if (SoundFollowsActivation()) {
        SetSoundActive(app_ != nullptr ? app_->GetSoundDevice() : GetCurrentSoundDevice(),
                       active ? 1 : 0);
    }
    // Losing the activation ends a press's tracker. Gaining it does not: a window system may
    // report the activation after the very press that activated the window, and that press's
    // tracker is live (one started before was ended when the activation went).
    if (!active) {
        EndTracking();
    }
}

void CWXMainFrame::EndTracking() {
    // The one framework window, which every module's panes are in.
    XWindow *window = window_.get();
    if (window == nullptr || XTracker::GetCurrent() == nullptr) {
        return;
    }
    platform::Host *host = platform::GetHost();
    int32_t x = 0;
    int32_t y = 0;
    if (host != nullptr) {
        host->GetMousePosition(&x, &y);
    }
    const platform::HostMessage release{
        platform::WM_LBUTTONUP, 0,
        platform::MakePointParam(static_cast<int16_t>(x), static_cast<int16_t>(y)),
        platform::TickCount()};
    window->RouteMouseUp(XEvent::FromHostMessage(release, 1));
    if (host != nullptr && host->HasCapture()) {
        host->ReleaseCapture();
    }
}

MRefreshWindow *CWXMainFrame::GetFirstChild() {
    return window_.get();
}

void CWXMainFrame::Invalidate(bool) {
    update();
    view_->update();
}

void CWXMainFrame::Update() {
    repaint();
}

void CWXMainFrame::closeEvent(QCloseEvent *event) {
    XApplication *app = XApplication::GetApplication();
    if (app != nullptr && app->CanQuit() == 0) {
        event->ignore();
        return;
    }
    event->accept();
    if (host_ != nullptr) {
        host_->Quit(0);
    }
}

void CWXMainFrame::ShowControlBars(bool show) {
    for (QToolBar *bar : findChildren<QToolBar *>()) {
        bar->setVisible(show);
    }
}
