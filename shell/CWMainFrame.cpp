/*
 * Builds the game's top window: it sets the window mode from three start-up switches, ties four
 * key combinations to mode changes and the adult options, and leaves the rest to the base frame.
 * The tool bar and status bar are made together on first need, so code here reaches them through
 * BuildControlBars or tests for null. Printing reads the game's 8-bit screen and palette from the
 * shared display and sends them to a print job as one picture.
 */
#include "shell/CWMainFrame.h"

#include "framework/core/XApplication.h"
#include "game/FFarwindApp.h"
#include "platform/Messages.h"
#include "platform/PaletteDisplay.h"
#include "platform/Print.h"
#include "platform/qt/QtHost.h"
#include "shell/CWView.h"

#include <QKeySequence>
#include <QShortcut>

#include <algorithm>
#include <array>

CWMainFrame::CWMainFrame(platform::qt::QtHost *host, CWXApp *app, bool fullScreen, bool fullAccess,
                         bool resolutionSwitcher)
    : CWXMainFrame(host, app, new CWView(host)) {
    // Only full screen without full access gives a fixed size; the other three combinations allow
    // resizing.
    SetAllowResizing(fullAccess || !fullScreen);
    SetCoverDesktop(fullScreen, true);
    SetAutoSize(resolutionSwitcher, true);
    OnCreate();

    const auto bind = [this](const QKeySequence &keys, auto handler) {
        auto *shortcut = new QShortcut(keys, this);
        // The application-wide context lets the keys work whichever of the program's windows is
        // active. The frame is the shortcut's parent, so Qt deletes the shortcut with it.
        shortcut->setContext(Qt::ApplicationShortcut);
        QObject::connect(shortcut, &QShortcut::activated, this, handler);
    };
    bind(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F),
         [this] { SetCoverDesktop(!IsCoverDesktop(), false); });
    bind(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_S),
         [this] { SetAutoSize(!IsAutoSize(), true); });
    bind(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_R),
         [this] { SetAllowResizing(!IsResizingAllowed()); });
    bind(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A), [this] { OnAdultOptions(); });

    // The bars stay hidden while covering; they are built when first shown.
    SetCoverDesktop(IsCoverDesktop(), true);
    // The cast holds because the constructor gave the base class a CWView as its view.
    static_cast<CWView *>(GetView())->OnInitialUpdate();
}

// The bars start Qt's font database and the style's icons (the image plugins): a frame that
// covers the desktop from the start builds them only when covering ends, not before the game's
// first paint.
void CWMainFrame::BuildControlBars() {
    // The tool bar pointer stands for both bars, since they are made together; a second call
    // changes nothing.
    if (toolBar_ != nullptr) {
        return;
    }
    toolBar_ = new QToolBar(this);
    statusBar_ = new QStatusBar(this);
    // The document is always empty: its commands have nothing to act on.
    toolBar_->setObjectName("ToolBar");
    toolBar_->setMovable(true);
    for (const char *name : {"New", "Open", "Save"}) {
        toolBar_->addAction(name)->setEnabled(false);
    }
    toolBar_->addSeparator();
    for (const char *name : {"Cut", "Copy", "Paste"}) {
        toolBar_->addAction(name)->setEnabled(false);
    }
    toolBar_->addSeparator();
    QObject::connect(toolBar_->addAction("Print"), &QAction::triggered, this,
                     [this] { OnPrint(); });
    // The about box is the application's command.
    QObject::connect(toolBar_->addAction("About"), &QAction::triggered, this,
                     [this] { host_->PostMessage(platform::WM_COMMAND, kAboutCommand, 0); });
    addToolBar(Qt::TopToolBarArea, toolBar_);

    for (const char *indicator : {"CAP", "NUM", "SCRL"}) {
        statusBar_->addPermanentWidget(new QLabel(indicator, statusBar_));
    }
    setStatusBar(statusBar_);
    // The getters can build the bars while the desktop is covered, so the visibility is taken from
    // the present mode.
    toolBar_->setVisible(!IsCoverDesktop());
    statusBar_->setVisible(!IsCoverDesktop());
}

QToolBar *CWMainFrame::GetToolBar() {
    BuildControlBars();
    return toolBar_;
}

QStatusBar *CWMainFrame::GetStatusBar() {
    BuildControlBars();
    return statusBar_;
}

bool CWMainFrame::GetDisplayMode(int index, QSize *size, int *) {
    // Only index 1 is a mode. For any other index the size is left untouched, and the depth
    // argument is never written.
    if (index != 1) {
        return false;
    }
    *size = QSize(640, 480);
    return true;
}

void CWMainFrame::ShowControlBars(bool show) {
    // Only showing builds the bars. A request to hide them before they exist must leave them
    // unbuilt, hence the null test below.
    if (show) {
        BuildControlBars();
    }
    CWXMainFrame::ShowControlBars(show);
    if (statusBar_ != nullptr) {
        statusBar_->setVisible(show);
    }
}

// The game's application object takes the adult options over when it arrives.
void CWMainFrame::OnAdultOptions() {
    // The keys are bound in the constructor, so they can arrive before the game has an application
    // object or an open module; they are then ignored.
    if (XApplication::GetApplication() == nullptr || XApplication::GetCurrentModule() == nullptr) {
        return;
    }
    if (FFarwindApp *app = GetFarwindApp()) {
        app->GoToAdultOptions();
    }
}

// The screen as it shows, fitted to the printable width of the default printer's page.
void CWMainFrame::OnPrint() {
    platform::PrinterChoice choice;
    choice.printerName = platform::DefaultPrinterName();
    if (!platform::GetPrintDialog().Run(choice, false)) {
        return;
    }
    std::unique_ptr<platform::PrintJob> job = platform::GetPrintBackend().OpenJob(choice);
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    const platform::Surface8 screen = display.GetSurface();
    std::array<platform::PrintColor, 256> palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        const platform::PaletteEntry &e = display.SystemPalette()[i];
        // Packs an entry as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
        palette[i] = (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
    }
    const platform::PrintPageInfo page = job->PageInfo();
    const int32_t width = std::max(1, page.printableWidth);
    // Keeps the screen's proportions: a 640 x 480 screen on a printable width of 2400 gives a
    // height of 1800. An empty screen gives 0 instead of a division by zero.
    const int32_t height = screen.width > 0 ? width * screen.height / screen.width : 0;
    // The page is started only if the document was; either failure aborts the job before anything
    // is drawn.
    if (!job->StartDoc("Harrowmere") || !job->StartPage()) {
        job->AbortDoc();
        return;
    }
    const platform::PrintPixels pixels{screen.bits, screen.width, screen.height, screen.pitch,
                                       palette.data()};
    job->DrawPixels({0, 0, width, height}, pixels, nullptr);
    job->EndPage();
    job->EndDoc();
}
