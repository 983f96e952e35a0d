#pragma once
// CWMainFrame: the game's main frame. It adds a tool bar (New, Open, Save, Cut, Copy, Paste,
// Print, About) and a status bar with the Caps, Num and Scroll Lock indicators, both hidden
// while the desktop is covered; tiles bitmap 1016 around the screen; and takes the frame's
// keys: Ctrl+Alt+Shift+F covering, +S auto size, +R allow resizing, Ctrl+Alt+A the adult
// options.
//
// "Full Screen", "Full Access" and "Display Resolution Switcher" decide the window's mode:
// resizing is allowed with full access or without full screen; the desktop is covered with
// full screen; auto size follows the resolution switcher.

#include "shell/CWXMainFrame.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

class CWMainFrame : public CWXMainFrame {
public:
    static constexpr int32_t kBackgroundBitmap = 1016;
    static constexpr int32_t kAdultOptionsCommand = 1013;
    // The tool bar's About posts it; the application answers.
    static constexpr uint32_t kAboutCommand = 57664;

    CWMainFrame(platform::qt::QtHost *host, CWXApp *app, bool fullScreen, bool fullAccess,
                bool resolutionSwitcher);

    int32_t GetBackgroundBitmap() override { return kBackgroundBitmap; }
    // Index 1 is 640 x 480 at the present depth.
    bool GetDisplayMode(int index, QSize *size, int *bitsPerPixel) override;

    // The bars, built on first use.
    QToolBar *GetToolBar();
    QStatusBar *GetStatusBar();
    // Command 1013: the adult options, when a module is open.
    virtual void OnAdultOptions();
    // Prints the game's screen.
    virtual void OnPrint();

protected:
    void ShowControlBars(bool show) override;

private:
    void BuildControlBars();

    QToolBar *toolBar_ = nullptr;
    QStatusBar *statusBar_ = nullptr;
};
