#pragma once
// CWXMainFrame: the game's only top-level window. It covers the screen without a frame, or,
// when covering is turned off, is an ordinary window clamped to the screen; it keeps the
// game's screen (the view) in its middle, scaled by the largest whole factor that fits while
// auto size is on, and tiles a background bitmap around it. It performs module switches,
// building the one framework window on the first; it hands the application's activation to
// the sound device and ends a running mouse tracker when the game loses activation;
// and a close is refused while the framework application says it cannot quit.
//
// Display modes are not switched: ApplyDisplayMode answers 0.

#include "framework/media/MRefreshWindow.h"
#include "shell/CWXView.h"

#include <QMainWindow>
#include <QSize>

#include <cstdint>
#include <memory>

class CWXApp;
class FrameBackground;
class XWindow;

namespace platform::qt {
class QtHost;
}

class CWXMainFrame : public QMainWindow, public MRefreshWindow {
public:
    static constexpr int32_t kDefaultSoundInterval = 50;

    // The frame takes the view (null: a CWXView of its own).
    CWXMainFrame(platform::qt::QtHost *host, CWXApp *app, CWXView *view = nullptr);
    ~CWXMainFrame() override;

    // Covering on or off; without force, only when resizing is allowed and the state changes.
    void SetCoverDesktop(bool on, bool force);
    bool IsCoverDesktop() const { return coverDesktop_; }
    // Stores the flag and places the screen again; with apply, ApplyDisplayMode's answer.
    int SetAutoSize(bool on, bool apply);
    bool IsAutoSize() const { return autoSize_; }
    void SetAllowResizing(bool on) { allowResizing_ = on; }
    bool IsResizingAllowed() const { return allowResizing_; }
    // The display is never switched here.
    int ApplyDisplayMode(bool on);
    // Covering: the screen's rectangle; else the window clamped to it.
    void ApplyBounds();
    QRect GetScreenRect() const;
    // Places the view: the view size times the scale factor, centred.
    virtual void RecalcLayout();
    static void SetViewSize(const QSize &size) { viewSize_ = size; }
    static QSize GetViewSize() { return viewSize_; }
    static int32_t GetSoundInterval() { return soundInterval_; }

    CWXView *GetView() const { return view_; }
    FrameBackground *GetBackground() const { return background_; }
    // The framework window over the view, made the first time it is asked for, bound to the
    // view and made the window movies play in.
    XWindow *GetFrameworkWindow();

    // The application became active or lost activation.
    void OnActivateApp(bool active);
    // A running mouse tracker ends with a release at the cursor, as if the button went up
    // there; then the capture goes. For activation changes and a capture taken away.
    void EndTracking();

    // The background tile's bitmap id; 0 for none.
    virtual int32_t GetBackgroundBitmap() { return 0; }
    // A display mode by index; the base names none.
    virtual bool GetDisplayMode(int index, QSize *size, int *bitsPerPixel);

    // MRefreshWindow: the framework window is the one child.
    MRefreshWindow *GetFirstChild() override;
    MRefreshWindow *GetNextSibling() override { return nullptr; }
    void Invalidate(bool erase) override;
    void Update() override;

protected:
    // Reads "Sound Idle Interval", shows the tile; the subclass's creation calls it first.
    void OnCreate();
    void closeEvent(QCloseEvent *event) override;
    // The control bars: shown only while not covering.
    virtual void ShowControlBars(bool show);

    platform::qt::QtHost *host_;
    CWXApp *app_;

private:
    // The window after it was shown again: raised, active and holding the keys.
    void Reactivate();

    bool popup_ = true;
    bool allowResizing_ = false;
    bool coverDesktop_ = true;
    bool autoSize_ = true;
    bool modeWanted_ = false;
    bool skipNextModeChange_ = false;

    FrameBackground *background_;
    CWXView *view_;
    std::unique_ptr<XWindow> window_;

    static QSize viewSize_;
    static int32_t soundInterval_;
};
